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
