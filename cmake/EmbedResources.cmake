# The resource generator (EmbedResources.cpp), built for the build machine while CMake
# configures, so that the build can run it at once; it is built without the project's compile
# options (no sanitizers: it is a build step, not part of Velmora). Rebuilt when its source changes.
# velmora_embed_resources() in Velmora.cmake runs it.

set(VELMORA_EMBED_TOOL ${CMAKE_BINARY_DIR}/velmora_embed_resources)
set(_velmora_embed_source ${CMAKE_CURRENT_LIST_DIR}/EmbedResources.cpp)
set_property(DIRECTORY ${CMAKE_SOURCE_DIR} APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
             ${_velmora_embed_source})

if(NOT EXISTS ${VELMORA_EMBED_TOOL} OR ${_velmora_embed_source} IS_NEWER_THAN ${VELMORA_EMBED_TOOL})
  try_compile(_velmora_embed_built SOURCES ${_velmora_embed_source}
              CXX_STANDARD 20 CXX_STANDARD_REQUIRED ON
              COPY_FILE ${VELMORA_EMBED_TOOL}
              OUTPUT_VARIABLE _velmora_embed_log)
  if(NOT _velmora_embed_built)
    message(FATAL_ERROR "Cannot build the resource generator:\n${_velmora_embed_log}")
  endif()
endif()
