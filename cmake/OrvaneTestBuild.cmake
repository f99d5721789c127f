# What keeps the test programs cheap to build. orvane_test hands every test
# program to orvane_test_build_register; when the folder's CMakeLists.txt has
# been read in full (so every later target_sources, target_compile_definitions
# and target_link_libraries on the programs is known), two steps run:
#
# 1. The tests' own code is compiled with -O1 and line tables only (see
#    _orvane_test_code_level).
# 2. A source compiled into several test programs of the folder with the
#    same compile settings and libraries (a fixture, a support file) is
#    compiled once, into an object library the programs link, instead of
#    once per program.
#
# A precompiled header shared by the test programs was tried and left out:
# with g++ 12 one of standard, GoogleTest and Qt headers (100-400 MB with
# debug information) cost more to load in every file than it saved. The
# headers are read once per group of sources instead (OrvaneUnity.cmake),
# which is why a folder's tests are one program where they can be.

function(orvane_test_build_register target)
  set_property(DIRECTORY APPEND PROPERTY ORVANE_TEST_PROGRAMS ${target})
  get_property(deferred DIRECTORY PROPERTY ORVANE_TEST_BUILD_DEFERRED)
  if(NOT deferred)
    set_property(DIRECTORY PROPERTY ORVANE_TEST_BUILD_DEFERRED ON)
    cmake_language(DEFER CALL orvane_test_build_finish)
  endif()
endfunction()

function(orvane_test_build_finish)
  get_property(programs DIRECTORY PROPERTY ORVANE_TEST_PROGRAMS)
  foreach(target ${programs})
    _orvane_test_code_level(${target})
  endforeach()
  _orvane_share_test_sources("${programs}")
endfunction()

# The tests' own code is compiled with -O1 and, where the build type asks
# for debug information, with line tables only (-g1): the expanded
# assertions make test files large, and the optimiser's later passes and the
# full description of every type and variable cost about a third of their
# compile time and as much again in every link. A failing test's stack
# still names files and lines; to step through a test with its variables,
# build with CMAKE_BUILD_TYPE=Debug. The code under test, in the libraries,
# keeps the build type's level and full debug information.
# At -O1 g++ 12 takes the storage of a std::variant moved through inlined
# calls for uninitialised (the same tests at -O2 or -O0 give no warning), so
# that one diagnostic is not asked of the tests' own code at that level.
function(_orvane_test_code_level target)
  target_compile_options(${target} PRIVATE
    $<$<CONFIG:RelWithDebInfo,Release,MinSizeRel>:-O1>
    $<$<AND:$<CXX_COMPILER_ID:GNU>,$<CONFIG:RelWithDebInfo,Release,MinSizeRel>>:-Wno-maybe-uninitialized>
    $<$<CONFIG:RelWithDebInfo>:-g1>)
endfunction()

function(_orvane_share_test_sources programs)
  set(keys)
  foreach(target ${programs})
    get_target_property(sources ${target} SOURCES)
    get_target_property(definitions ${target} COMPILE_DEFINITIONS)
    get_target_property(includes ${target} INCLUDE_DIRECTORIES)
    get_target_property(options ${target} COMPILE_OPTIONS)
    get_target_property(libraries ${target} LINK_LIBRARIES)
    foreach(source ${sources})
      if(NOT source MATCHES "\\.cpp$")
        continue()
      endif()
      get_filename_component(path ${source} ABSOLUTE)
      string(MD5 key "${path}|${definitions}|${includes}|${options}|${libraries}")
      list(APPEND keys ${key})
      list(APPEND users_${key} ${target})
      set(path_${key} ${path})
    endforeach()
  endforeach()
  list(REMOVE_DUPLICATES keys)

  foreach(key ${keys})
    list(LENGTH users_${key} count)
    if(count LESS 2)
      continue()
    endif()
    list(GET users_${key} 0 first)
    get_filename_component(stem ${path_${key}} NAME_WE)
    string(SUBSTRING ${key} 0 8 short)
    set(shared ${first}_${stem}_${short}_shared)
    add_library(${shared} OBJECT ${path_${key}})
    # Compiled as the programs' own sources are: for an executable, -fPIE.
    set_target_properties(${shared} PROPERTIES POSITION_INDEPENDENT_CODE OFF)
    target_compile_options(${shared} PRIVATE ${CMAKE_CXX_COMPILE_OPTIONS_PIE})
    foreach(property COMPILE_DEFINITIONS INCLUDE_DIRECTORIES COMPILE_OPTIONS AUTOMOC)
      get_target_property(value ${first} ${property})
      if(value)
        set_property(TARGET ${shared} APPEND PROPERTY ${property} ${value})
      endif()
    endforeach()
    # The same libraries, for their include folders and definitions.
    get_target_property(libraries ${first} LINK_LIBRARIES)
    target_link_libraries(${shared} PRIVATE ${libraries})
    foreach(target ${users_${key}})
      get_target_property(sources ${target} SOURCES)
      set(kept)
      foreach(source ${sources})
        get_filename_component(path ${source} ABSOLUTE)
        if(NOT path STREQUAL path_${key})
          list(APPEND kept ${source})
        endif()
      endforeach()
      set_property(TARGET ${target} PROPERTY SOURCES ${kept})
      target_sources(${target} PRIVATE $<TARGET_OBJECTS:${shared}>)
    endforeach()
  endforeach()
endfunction()
