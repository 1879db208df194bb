# Every target sees the headers of its own sources and of the libraries it links,
# and nothing else: a folder that includes a folder above it does not build.
#
# Each target gets a folder of its own under the build tree that holds links to
# its headers at their paths from the source root (platform/rect.h), and names it
# as its include directory: PUBLIC for a library, so whatever links the library
# sees them too. A header belongs to the target that builds its .cpp; a header
# without one belongs to its folder's first target (scripts/check-layers.py
# reads the same rule).

set(VELLUMO_PUBLISHED_HEADERS ${CMAKE_BINARY_DIR}/published-headers)
# Made afresh at each configure, so a header moved or removed leaves no link behind.
file(REMOVE_RECURSE ${VELLUMO_PUBLISHED_HEADERS})

# The targets of `dir` and of the folders below it, each folder on its own.
function(vellumo_publish_headers dir)
  get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  set(owned)
  set(first)
  foreach(target ${targets})
    get_target_property(type ${target} TYPE)
    if(NOT type MATCHES "^(STATIC_LIBRARY|OBJECT_LIBRARY|EXECUTABLE)$")
      continue()
    endif()
    if(NOT first)
      set(first ${target})
    endif()
    set(scope PRIVATE)
    if(type MATCHES "LIBRARY$")
      set(scope PUBLIC)
    endif()
    set(stage ${VELLUMO_PUBLISHED_HEADERS}/${target})
    file(MAKE_DIRECTORY ${stage})
    target_include_directories(${target} ${scope} $<BUILD_INTERFACE:${stage}>)
    get_target_property(sources ${target} SOURCES)
    foreach(source ${sources})
      get_filename_component(stem ${source} NAME_WLE)
      get_filename_component(source_dir ${source} DIRECTORY)
      get_filename_component(source_dir "${source_dir}" ABSOLUTE BASE_DIR ${dir})
      set(header ${source_dir}/${stem}.h)
      if(source MATCHES "\\.cpp$" AND EXISTS ${header})
        vellumo_link_header(${header} ${stage})
        list(APPEND owned ${header})
      endif()
    endforeach()
  endforeach()
  # Adding a header to a folder configures again, so it is published at once.
  file(GLOB headers CONFIGURE_DEPENDS ${dir}/*.h)
  foreach(header ${headers})
    if(first AND NOT header IN_LIST owned)
      vellumo_link_header(${header} ${VELLUMO_PUBLISHED_HEADERS}/${first})
    endif()
  endforeach()
  get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(subdir ${subdirs})
    vellumo_publish_headers(${subdir})
  endforeach()
endfunction()

function(vellumo_link_header header stage)
  file(RELATIVE_PATH path ${CMAKE_SOURCE_DIR} ${header})
  get_filename_component(folder ${stage}/${path} DIRECTORY)
  file(MAKE_DIRECTORY ${folder})
  file(CREATE_LINK ${header} ${stage}/${path} SYMBOLIC)
endfunction()
