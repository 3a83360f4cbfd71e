# Precompiled headers: the standard library, the JSON library and, where a
# target uses them, the test framework and the physics library are parsed
# once per target instead of once per source file. Applied at the end of the
# top-level CMakeLists.txt to every target of ours with GLB_PCH_MIN_SOURCES
# C++ sources or more (below that the header costs more than it saves).
# On by default with clang only: the game library built at -O0 with the
# sanitizers took 22% less CPU time with them, while GCC's precompiled
# headers (160 MB a target at -O2 -g, loaded by every file) made the same
# library 21% slower. GLB_PCH=OFF builds without them (to check that every
# file includes what it uses).
if(CMAKE_CXX_COMPILER_ID MATCHES "Clang")
  set(_glb_pch_default ON)
else()
  set(_glb_pch_default OFF)
endif()
option(GLB_PCH "Precompile the heaviest headers of the larger targets" ${_glb_pch_default})
set(GLB_PCH_MIN_SOURCES 3 CACHE STRING "The fewest C++ sources a target needs to get precompiled headers")

set(GLB_PCH_STD
  <algorithm> <array> <chrono> <cmath> <cstdint> <cstdio> <cstring> <filesystem> <fstream> <functional>
  <map> <memory> <mutex> <optional> <set> <sstream> <string> <string_view> <thread> <unordered_map>
  <utility> <variant> <vector>)

# glb_pch(TARGET): precompiled headers for one target, chosen by what it links.
function(glb_pch target)
  get_target_property(libs ${target} LINK_LIBRARIES)
  set(headers ${GLB_PCH_STD} <nlohmann/json.hpp>)
  if(GTest::gtest IN_LIST libs)
    list(APPEND headers <gtest/gtest.h> <gmock/gmock.h>)
  endif()
  if(glb_bullet IN_LIST libs)
    list(APPEND headers <btBulletDynamicsCommon.h>)
  endif()
  list(TRANSFORM headers PREPEND "$<$<COMPILE_LANGUAGE:CXX>:" )
  list(TRANSFORM headers APPEND ">")
  target_precompile_headers(${target} PRIVATE ${headers})
endfunction()

# Every library and executable of ours below DIR with enough C++ sources.
function(glb_pch_folder dir)
  get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  foreach(t ${targets})
    get_target_property(type ${t} TYPE)
    if(NOT type MATCHES "^(EXECUTABLE|STATIC_LIBRARY|SHARED_LIBRARY|OBJECT_LIBRARY)$")
      continue()
    endif()
    get_target_property(sources ${t} SOURCES)
    list(FILTER sources INCLUDE REGEX "\\.cpp$")
    list(LENGTH sources n)
    if(n GREATER_EQUAL GLB_PCH_MIN_SOURCES)
      glb_pch(${t})
    endif()
  endforeach()
  get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(d ${subdirs})
    glb_pch_folder(${d})
  endforeach()
endfunction()

if(GLB_PCH)
  glb_pch_folder(${PROJECT_SOURCE_DIR})
endif()
