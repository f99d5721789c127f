# Warnings stop the build of the product: every library and program that
# goes into a program folder compiles with -Werror. Tests, benchmarks, fuzz
# targets and the test helpers (their sources lie in tests/, bench/, fuzz/
# or testsupport/) are left to -Wall -Wextra alone, and so is any compiler
# but GCC, whose warnings the code is kept free of.
#
# Every diagnostic of -Wall -Wextra is asked of the product, in unity groups
# too. Where g++ is shown wrong about one source (a -Wmaybe-uninitialized of
# its optimiser, say), that source alone gets the diagnostic off, in
# orvane_warnings_as_errors() below, one line each with the reason:
#   set_source_files_properties(<path> TARGET_DIRECTORY <target>
#     PROPERTIES COMPILE_OPTIONS -Wno-maybe-uninitialized)  # why
# (a source of its own options is compiled outside the unity groups).
#
#   orvane_warnings_as_errors()   once, after every folder has been added
option(ORVANE_WERROR "Build the product with warnings as errors (GCC)" ON)

function(orvane_warnings_as_errors)
  if(NOT ORVANE_WERROR OR NOT CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    return()
  endif()
  orvane_compiled_targets(targets)
  foreach(target ${targets})
    get_target_property(folder ${target} SOURCE_DIR)
    get_target_property(sources ${target} SOURCES)
    set(test_side FALSE)
    foreach(source ${sources})
      if(source MATCHES "^\\$<")
        continue()  # objects of another target
      endif()
      cmake_path(ABSOLUTE_PATH source BASE_DIRECTORY ${folder})
      cmake_path(RELATIVE_PATH source BASE_DIRECTORY ${CMAKE_SOURCE_DIR})
      if(source MATCHES "(^|/)(tests|bench|fuzz)/|^testsupport/")
        set(test_side TRUE)
        break()
      endif()
    endforeach()
    if(NOT test_side)
      target_compile_options(${target} PRIVATE -Werror)
    endif()
  endforeach()
endfunction()
