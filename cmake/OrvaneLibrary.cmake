# One way to declare a library of the project:
#
#   orvane_library(NAME [SHARED] [DIRS sub1 sub2 ...] [EXCLUDE file.cpp ...]
#                  [PUBLIC libs...] [PRIVATE libs...])
#
# takes every .cpp (and, for Qt's moc, every .h) of the current folder and of
# the listed subfolders, so that a concept can get a file of its own without
# a list to edit (EXCLUDE keeps out a program's main.cpp). Tests, benchmarks
# and fuzz targets live in tests/, bench/ and fuzz/ and are never picked up.
function(orvane_library name)
  cmake_parse_arguments(L "SHARED" "" "DIRS;EXCLUDE;PUBLIC;PRIVATE" ${ARGN})
  set(patterns ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  foreach(dir ${L_DIRS})
    list(APPEND patterns ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/*.h)
  endforeach()
  file(GLOB sources CONFIGURE_DEPENDS ${patterns})
  foreach(file ${L_EXCLUDE})
    list(REMOVE_ITEM sources ${CMAKE_CURRENT_SOURCE_DIR}/${file})
  endforeach()
  if(L_SHARED)
    add_library(${name} SHARED ${sources})
  else()
    add_library(${name} STATIC ${sources})
  endif()
  target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${L_PUBLIC} PRIVATE ${L_PRIVATE})
endfunction()

# A control library is a module of its own, as a control is on its home
# platform: the report engine it carries stays inside it. The engine's
# symbols are not exported, so two controls in one process never reach one
# another's copy of the engine, nor the process-wide state kept there (the
# optional barcode modules bound, above all). The archive layer goes with
# it: its class registry holds the engine's run-time classes, so a document
# a control reads is made of that control's own classes. SHARED names the
# libraries whose symbols stay exported all the same (the printer control
# shares its engine base, with the message-box hook, with the process).
function(orvane_private_engine target)
  cmake_parse_arguments(P "" "" "SHARED" ${ARGN})
  set(archives)
  foreach(lib orv_archive orv_engine_automation orv_engine_barcode orv_engine_base orv_engine_docprint orv_engine_document
              orv_engine_format orv_engine_model orv_engine_render orv_engine_xmldoc)
    if(NOT lib IN_LIST P_SHARED)
      list(APPEND archives ${CMAKE_STATIC_LIBRARY_PREFIX}${lib}${CMAKE_STATIC_LIBRARY_SUFFIX})
    endif()
  endforeach()
  list(JOIN archives ":" joined)
  target_link_options(${target} PRIVATE "LINKER:--exclude-libs,${joined}")
endfunction()

# Every target of the project that compiles sources, in every folder (for
# settings given to all of them once every folder has been added).
function(orvane_compiled_targets out)
  set(all)
  set(folders ${CMAKE_SOURCE_DIR})
  while(folders)
    list(POP_FRONT folders folder)
    get_property(subfolders DIRECTORY ${folder} PROPERTY SUBDIRECTORIES)
    list(APPEND folders ${subfolders})
    get_property(targets DIRECTORY ${folder} PROPERTY BUILDSYSTEM_TARGETS)
    foreach(target ${targets})
      get_target_property(type ${target} TYPE)
      if(type MATCHES "^(EXECUTABLE|STATIC_LIBRARY|SHARED_LIBRARY|MODULE_LIBRARY|OBJECT_LIBRARY)$")
        list(APPEND all ${target})
      endif()
    endforeach()
  endwhile()
  set(${out} ${all} PARENT_SCOPE)
endfunction()
