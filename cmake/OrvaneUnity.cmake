# Unity builds: the sources of a target are compiled a group at a time, as
# one file, so the standard, Qt and GoogleTest headers they all include are
# read once per group instead of once per source. Reading them was most of
# a source's compile time: a clean build took about 40 % less CPU time with
# groups of 8. Groups of 16 take about 5 % less again; an edited source
# recompiles with its group.
#
# Which sources may share a group, and in which order, is decided by
# cmake/unity_groups.py (see there): a later source of a group reads every
# header an earlier one reads, and nothing an earlier source or a project
# header only it reads holds can change what the later one means; the
# script writes each group's file. Sources whose headers differ are thus
# grouped less than when headers were trusted, and a clean build takes
# about a third more CPU time than it did then (scripts/dev/clean-build-cpu).
# A source of its own compile settings, a generated one, or one shared by
# two targets of a folder is compiled on its own, as without a unity build.
#
#   orvane_unity_build()   once, after every folder has been added
#
# ORVANE_UNITY=OFF builds every source on its own (an edited source then
# recompiles alone, not with its group).
option(ORVANE_UNITY "Compile each target's sources in groups (unity build)" ON)
set(ORVANE_UNITY_GROUP_SIZE 16 CACHE STRING "Most sources compiled as one file in a unity build")

function(orvane_unity_build)
  if(NOT ORVANE_UNITY)
    return()
  endif()
  find_package(Python3 COMPONENTS Interpreter)
  # Debian installs universal-ctags as ctags-universal, with ctags an
  # alternative that may be another ctags without JSON output.
  find_program(ORVANE_CTAGS NAMES ctags-universal universal-ctags ctags)
  if(ORVANE_CTAGS)
    execute_process(COMMAND ${ORVANE_CTAGS} --list-features OUTPUT_VARIABLE features ERROR_QUIET RESULT_VARIABLE failed)
  endif()
  if(NOT Python3_Interpreter_FOUND OR NOT ORVANE_CTAGS OR failed OR NOT features MATCHES "json")
    message(STATUS "Unity build off: python3 and universal-ctags (JSON output) are needed to group the sources")
    return()
  endif()
  set(group_sources ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/cmake/unity_groups.py --ctags ${ORVANE_CTAGS})

  orvane_compiled_targets(targets)
  foreach(target ${targets})
    _orvane_unity_candidates(${target} candidates_${target})
    foreach(path ${candidates_${target}})
      list(APPEND users_${path} ${target})
    endforeach()
  endforeach()
  # A source compiled into two targets keeps one group property per folder
  # for both: it is compiled on its own.
  set(list_text "")
  foreach(target ${targets})
    foreach(path ${candidates_${target}})
      list(LENGTH users_${path} count)
      if(count EQUAL 1)
        string(APPEND list_text "${target}\t${ORVANE_UNITY_GROUP_SIZE}\t${path}\n")
      endif()
    endforeach()
  endforeach()

  # The groups are made again when the grouping changes, or when the check
  # below finds that an edited source no longer fits its group.
  set(regroup ${CMAKE_BINARY_DIR}/unity-regroup)
  if(NOT EXISTS ${regroup})
    file(TOUCH ${regroup})
  endif()
  set_property(DIRECTORY ${CMAKE_SOURCE_DIR} APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
    ${CMAKE_SOURCE_DIR}/cmake/unity_groups.py ${regroup})
  set(list_file ${CMAKE_BINARY_DIR}/unity-sources.txt)
  set(groups_file ${CMAKE_BINARY_DIR}/unity-groups.txt)
  file(WRITE ${list_file} "${list_text}")
  execute_process(
    COMMAND ${group_sources} ${list_file} ${groups_file}
    RESULT_VARIABLE failed)
  if(failed)
    message(WARNING "Unity build off: the sources could not be grouped")
    return()
  endif()

  # Each group is a file the script wrote, which includes the group's
  # sources in the order the grouping was proved for; the sources
  # themselves are then compiled only through it.
  file(STRINGS ${groups_file} lines)
  set(grouped)
  foreach(line ${lines})
    string(REPLACE "\t" ";" fields "${line}")
    list(GET fields 0 target)
    list(GET fields 1 group_file)
    list(GET fields 2 path)
    set_source_files_properties(${path} TARGET_DIRECTORY ${target} PROPERTIES HEADER_FILE_ONLY ON)
    if(NOT group_file IN_LIST group_files_${target})
      list(APPEND group_files_${target} ${group_file})
      target_sources(${target} PRIVATE ${group_file})
    endif()
    list(APPEND grouped ${target})
  endforeach()
  list(REMOVE_DUPLICATES grouped)

  # Before a group is compiled, its sources (and the headers they include)
  # as they are now must still fit together.
  set(stamp ${CMAKE_BINARY_DIR}/unity-check.stamp)
  add_custom_command(OUTPUT ${stamp}
    COMMAND ${group_sources} --check ${groups_file} ${stamp} ${regroup}
    DEPFILE ${stamp}.d
    DEPENDS ${CMAKE_SOURCE_DIR}/cmake/unity_groups.py ${groups_file}
    COMMENT "Checking the unity groups")
  add_custom_target(orvane_unity_check DEPENDS ${stamp})

  foreach(target ${grouped})
    add_dependencies(${target} orvane_unity_check)
    # Every source in a group is an included file, which g++'s
    # -Wsubobject-linkage takes for a header that gives a type from an
    # anonymous namespace to other files (the same sources alone give none).
    target_compile_options(${target} PRIVATE $<$<CXX_COMPILER_ID:GNU>:-Wno-subobject-linkage>)
  endforeach()
endfunction()

# The target's C++ sources that may go into a group: in the source tree, no
# compile settings of their own.
function(_orvane_unity_candidates target out)
  get_target_property(sources ${target} SOURCES)
  get_target_property(folder ${target} SOURCE_DIR)
  set(kept)
  foreach(source ${sources})
    if(source MATCHES "^\\$<" OR NOT source MATCHES "\\.cpp$")
      continue()
    endif()
    cmake_path(ABSOLUTE_PATH source BASE_DIRECTORY ${folder} NORMALIZE OUTPUT_VARIABLE path)
    if(NOT EXISTS ${path} OR NOT path MATCHES "^${CMAKE_SOURCE_DIR}/")
      continue()
    endif()
    set(own_settings FALSE)
    foreach(property COMPILE_DEFINITIONS COMPILE_OPTIONS COMPILE_FLAGS INCLUDE_DIRECTORIES GENERATED)
      get_source_file_property(value ${path} TARGET_DIRECTORY ${target} ${property})
      if(value)
        set(own_settings TRUE)
      endif()
    endforeach()
    if(NOT own_settings)
      list(APPEND kept ${path})
    endif()
  endforeach()
  set(${out} ${kept} PARENT_SCOPE)
endfunction()
