# The layers of the program, each a library that sees only what it may use.
#
# A layer's sources live in one folder of the source tree (or a few), and its
# headers are included by their path from the top ("content/content.h").
# The top of the source tree is never an include folder: each layer gets a
# folder of its own in the build tree that holds a link to its source folder
# alone, and that folder is its public include folder. A layer therefore sees
# its own headers and those of the layers on its link line (their include
# folders come with them), and an include of any other layer's header fails to
# compile: the link line is the list of arrows the layer may have.

# kiv_layer(<target> <folder>...): gives <target> an include folder that
# shows exactly <folder>... of the source tree (paths from the top, such as
# "app/common").
function(kiv_layer target)
  set(root ${CMAKE_BINARY_DIR}/layers/${target})
  foreach(folder ${ARGN})
    get_filename_component(parent ${root}/${folder} DIRECTORY)
    file(MAKE_DIRECTORY ${parent})
    if(NOT EXISTS ${root}/${folder})
      file(CREATE_LINK ${PROJECT_SOURCE_DIR}/${folder} ${root}/${folder} SYMBOLIC)
    endif()
  endforeach()
  get_target_property(type ${target} TYPE)
  if(type STREQUAL "INTERFACE_LIBRARY")
    target_include_directories(${target} INTERFACE ${root})
  else()
    target_include_directories(${target} PUBLIC ${root})
    kiv_warnings(${target})
  endif()
endfunction()
