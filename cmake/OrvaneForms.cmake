# Report forms compiled from their XML sources at build time.
#
#   orvane_compile_forms(TARGET <name> SOURCE_DIR <folder> OUTPUT_DIR <folder>)
#
# compiles every <folder>/*.xml with orvane-formc into OUTPUT_DIR/<NAME>.FVF
# (the source's name, extension .FVF; a source named <NAME>.<ext>.xml gives
# <NAME>.<ext>, for a form whose file name is spelt otherwise) and builds
# them with the target <name>, part of the default build. The
# installation's forms live in data/forms and land in
# <build>/install-data/Folivra/Format, which orvane-install copies into the
# program folder.
function(orvane_compile_forms)
  cmake_parse_arguments(F "" "TARGET;SOURCE_DIR;OUTPUT_DIR" "" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${F_SOURCE_DIR}/*.xml)
  set(outputs)
  foreach(source ${sources})
    get_filename_component(name ${source} NAME_WLE)
    if(NOT name MATCHES "\\.")
      string(APPEND name ".FVF")
    endif()
    set(output ${F_OUTPUT_DIR}/${name})
    add_custom_command(OUTPUT ${output}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${F_OUTPUT_DIR}
      COMMAND $<TARGET_FILE:orvane-formc> compile ${source} ${output}
      DEPENDS ${source} orvane-formc
      COMMENT "Compiling form ${name}"
      VERBATIM)
    list(APPEND outputs ${output})
  endforeach()
  add_custom_target(${F_TARGET} ALL DEPENDS ${outputs})
endfunction()
