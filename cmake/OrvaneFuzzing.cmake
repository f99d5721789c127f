# libFuzzer targets, built (with clang) only when ORVANE_FUZZ is on.
#
#   orvane_fuzz(NAME SOURCES a.cpp LIBS x y CORPUS <seed corpus folder>
#               [MAX_LEN <bytes>])
#
# Every target is listed in <build>/fuzz_targets.txt as
# "name<TAB>program<TAB>seed corpus<TAB>max_len", which scripts/fuzz runs.
# MAX_LEN is the largest input the fuzzer makes or reads whole: libFuzzer
# otherwise cuts every seed at 1 MB, so a target with larger seeds (a
# crafted file only a few megabytes show a fault with) names their size.
# 0, the default, leaves the choice to libFuzzer.

function(orvane_fuzz name)
  cmake_parse_arguments(F "" "CORPUS;MAX_LEN" "SOURCES;LIBS" ${ARGN})
  if(NOT F_MAX_LEN)
    set(F_MAX_LEN 0)
  endif()
  add_executable(${name} ${F_SOURCES})
  target_link_libraries(${name} PRIVATE ${F_LIBS})
  target_link_options(${name} PRIVATE -fsanitize=fuzzer)
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/fuzz)
  set_property(GLOBAL APPEND PROPERTY ORVANE_FUZZ_TARGETS
    "${name}\t$<TARGET_FILE:${name}>\t${F_CORPUS}\t${F_MAX_LEN}")
endfunction()

# Instruments everything that follows for coverage and with AddressSanitizer
# and UndefinedBehaviorSanitizer (a finding stops the run).
macro(orvane_fuzz_instrument)
  if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    message(FATAL_ERROR "ORVANE_FUZZ needs clang (-DCMAKE_CXX_COMPILER=clang++ -DCMAKE_C_COMPILER=clang)")
  endif()
  add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
  # A finding's stack names files and lines, which the line tables alone
  # give; full debug information adds a tenth to a quarter to each file's
  # compile time for nothing a finding needs.
  add_compile_options(-gline-tables-only)
endmacro()

function(orvane_fuzz_manifest)
  get_property(targets GLOBAL PROPERTY ORVANE_FUZZ_TARGETS)
  list(JOIN targets "\n" content)
  file(GENERATE OUTPUT ${CMAKE_BINARY_DIR}/fuzz_targets.txt CONTENT "${content}\n")
endfunction()

# The tests of the folders in ORVANE_FUZZ_TESTED, built with the fuzz
# build's sanitizers (ORVANE_TESTS stays off for every other folder).
macro(orvane_fuzz_tests_setup)
  enable_testing()
  find_package(GTest REQUIRED)
  include(GoogleTest)
  include(OrvaneTestBuild)
  set(ORVANE_TESTS ON)
  add_subdirectory(testsupport)
  set(ORVANE_TESTS OFF)
endmacro()

# Before a folder is added: its tests are built when it is one of
# ORVANE_FUZZ_TESTED.
macro(orvane_fuzz_tests_of dir)
  if("${dir}" IN_LIST ORVANE_FUZZ_TESTED)
    set(ORVANE_TESTS ON)
  else()
    set(ORVANE_TESTS OFF)
  endif()
endmacro()
