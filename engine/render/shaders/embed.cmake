# Writes a header with each shader file as a string constant, named after the
# file with dots as underscores (lit.vert -> glb::render::shaders::lit_vert).
# Run by the build: cmake -DOUT=header -DSOURCES="a;b" -P embed.cmake
set(text "// Generated at build time from engine/render/shaders/ by embed.cmake: do not edit.\n#pragma once\n\nnamespace glb::render::shaders {\n")
foreach(src ${SOURCES})
  get_filename_component(name ${src} NAME)
  string(REPLACE "." "_" name ${name})
  file(READ ${src} body)
  string(FIND "${body}" ")glsl\"" clash)
  if(NOT clash EQUAL -1)
    message(FATAL_ERROR "${src} holds the raw string's end marker )glsl\"")
  endif()
  string(APPEND text "\ninline constexpr const char* ${name} = R\"glsl(${body})glsl\";\n")
endforeach()
string(APPEND text "\n}  // namespace glb::render::shaders\n")
file(WRITE ${OUT} "${text}")
