# Test helpers shared by every area.
#
#   orvane_test(NAME SOURCES a.cpp b.cpp LIBS x y [ENV K=V ...])
#
# builds a GoogleTest executable and registers its tests with CTest under the
# label of the folder being tested: the path from the source root with "/" as
# "-" and a trailing "tests" folder dropped (platform/db/tests -> platform-db).
if(ORVANE_TESTS)
  enable_testing()
  find_package(GTest REQUIRED)
  include(GoogleTest)
  include(OrvaneTestBuild)
endif()

function(orvane_area_label out)
  file(RELATIVE_PATH rel ${CMAKE_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
  string(REGEX REPLACE "/tests$" "" rel "${rel}")
  string(REPLACE "/" "-" label "${rel}")
  set(${out} ${label} PARENT_SCOPE)
endfunction()

function(orvane_test name)
  if(NOT ORVANE_TESTS)
    return()
  endif()
  cmake_parse_arguments(T "" "TIMEOUT" "SOURCES;LIBS;ENV" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest GTest::gmock GTest::gtest_main)
  orvane_test_build_register(${name})
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  target_compile_definitions(${name} PRIVATE
    ORVANE_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
    ORVANE_TEST_DATA="${CMAKE_CURRENT_SOURCE_DIR}"
    ORVANE_BIN_DIR="${ORVANE_BIN_DIR}")
  orvane_area_label(label)
  if(NOT T_TIMEOUT)
    set(T_TIMEOUT 300)
  endif()
  gtest_discover_tests(${name}
    PROPERTIES LABELS ${label} TIMEOUT ${T_TIMEOUT} ENVIRONMENT "${T_ENV}"
    DISCOVERY_TIMEOUT 60)
endfunction()

# A small benchmark program (Google Benchmark); built, never run by CTest.
function(orvane_benchmark name)
  if(NOT ORVANE_BENCHMARKS)
    return()
  endif()
  cmake_parse_arguments(B "" "" "SOURCES;LIBS" ${ARGN})
  find_package(benchmark REQUIRED)
  add_executable(${name} ${B_SOURCES})
  target_link_libraries(${name} PRIVATE ${B_LIBS} benchmark::benchmark)
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bench)
endfunction()
