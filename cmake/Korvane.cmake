# Shared build settings and the one-library-per-folder rule.

add_library(korvane_options INTERFACE)
target_include_directories(korvane_options INTERFACE ${CMAKE_SOURCE_DIR})
target_compile_options(korvane_options INTERFACE -Wall -Wextra -Wpedantic)
if(KORVANE_WERROR)
  target_compile_options(korvane_options INTERFACE -Werror)
endif()
if(KORVANE_SANITIZE)
  target_compile_options(korvane_options INTERFACE
    -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  target_link_options(korvane_options INTERFACE -fsanitize=address,undefined)
endif()
if(KORVANE_FUZZ)
  # Coverage-guided, with both sanitizers; the fuzz targets link libFuzzer itself.
  target_compile_options(korvane_options INTERFACE
    -fsanitize=fuzzer-no-link,address,undefined -fno-omit-frame-pointer
    -fno-sanitize-recover=undefined)
  target_link_options(korvane_options INTERFACE -fsanitize=address,undefined)
  # Neither Ninja nor the compiler cache looks inside the ignore list (the
  # cache's preprocessed mode does not even hash -D options), so the list is
  # used under a name carrying its hash: a changed list rebuilds every object.
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
    ${CMAKE_SOURCE_DIR}/fuzz/coverage-ignore.txt)
  file(SHA1 ${CMAKE_SOURCE_DIR}/fuzz/coverage-ignore.txt korvane_coverage_ignore_hash)
  string(SUBSTRING ${korvane_coverage_ignore_hash} 0 12 korvane_coverage_ignore_hash)
  set(korvane_coverage_ignore_list
    ${CMAKE_BINARY_DIR}/coverage-ignore-${korvane_coverage_ignore_hash}.txt)
  configure_file(${CMAKE_SOURCE_DIR}/fuzz/coverage-ignore.txt ${korvane_coverage_ignore_list}
    COPYONLY)
  target_compile_options(korvane_options INTERFACE
    -fsanitize-coverage-ignorelist=${korvane_coverage_ignore_list})
  # clang 14 cannot emit a coroutine with both -fsanitize=function and
  # sanitizer coverage ("Cannot represent a difference across sections").
  # Coroutines come with the engine's headers (routines, tasks, asset loads)
  # into most of the client's files, so the client libraries go without that
  # one check; the fuzz targets and their fixture keep it.
  set(KORVANE_LIBRARY_COMPILE_OPTIONS -fno-sanitize=function)
endif()
target_compile_definitions(korvane_options INTERFACE
  $<$<CONFIG:Debug>:KORVANE_DEBUG=1>)
# The checkout's folder (the default asset root) is seen only by the file that
# resolves it and by tests, tools and benchmarks: the libraries' objects stay
# the same in every checkout, so one compiler cache serves all of them.
add_library(korvane_source_root INTERFACE)
target_compile_definitions(korvane_source_root INTERFACE
  KORVANE_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
set_property(SOURCE ${CMAKE_SOURCE_DIR}/platform/core/Assets.cpp APPEND PROPERTY
  COMPILE_DEFINITIONS KORVANE_SOURCE_DIR="${CMAKE_SOURCE_DIR}")

set(KORVANE_ALL_LIBRARIES "" CACHE INTERNAL "")

# Nearly every file includes the JSON library and much of the standard
# library; parsing them took most of each file's compile time.
set(KORVANE_PCH_HEADERS
  <algorithm> <array> <cmath> <cstdint> <functional> <map> <memory> <optional> <string>
  <string_view> <unordered_map> <utility> <vector>
  <nlohmann/json.hpp> <glm/vec2.hpp> <glm/vec3.hpp> <glm/vec4.hpp> <glm/geometric.hpp>
  <glm/gtc/quaternion.hpp>)

# korvane_precompile_headers(target [extra headers...])
function(korvane_precompile_headers target)
  if(KORVANE_PRECOMPILED_HEADERS)
    target_precompile_headers(${target} PRIVATE ${KORVANE_PCH_HEADERS} ${ARGN})
  endif()
endfunction()

# The layer libraries share one header, made by the first: their flags are the
# same (shared ones define no <name>_EXPORTS, which nothing reads).
function(korvane_library_headers target)
  if(NOT KORVANE_PRECOMPILED_HEADERS)
    return()
  endif()
  get_property(owner GLOBAL PROPERTY KORVANE_PCH_LIBRARY)
  if(owner)
    target_precompile_headers(${target} REUSE_FROM ${owner})
  else()
    korvane_precompile_headers(${target})
    set_property(GLOBAL PROPERTY KORVANE_PCH_LIBRARY ${target})
  endif()
endfunction()

# korvane_library(name DIR dir [DIRS dir...] [EXCLUDE sub...] [EXTRA_DIRS dir...] [DEPS dep...])
# Sources are globbed so that adding a file needs no CMake edit. EXCLUDE names
# sub-folders left out of every DIR/DIRS folder; EXTRA_DIRS are taken whole.
function(korvane_library name)
  cmake_parse_arguments(ARG "" "DIR" "DIRS;EXCLUDE;EXTRA_DIRS;DEPS" ${ARGN})
  set(sources "")
  foreach(dir ${ARG_DIR} ${ARG_DIRS})
    set(root ${CMAKE_SOURCE_DIR}/${dir})
    file(GLOB_RECURSE dir_sources CONFIGURE_DEPENDS ${root}/*.cpp)
    foreach(ex ${ARG_EXCLUDE})
      list(FILTER dir_sources EXCLUDE REGEX "^${root}/${ex}/")
    endforeach()
    list(APPEND sources ${dir_sources})
  endforeach()
  foreach(extra ${ARG_EXTRA_DIRS})
    file(GLOB_RECURSE extra_sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${extra}/*.cpp)
    list(APPEND sources ${extra_sources})
  endforeach()
  if(sources)
    if(KORVANE_SHARED_LIBRARIES)
      add_library(${name} SHARED ${sources})
      set_target_properties(${name} PROPERTIES DEFINE_SYMBOL "")
    else()
      add_library(${name} STATIC ${sources})
    endif()
    target_link_libraries(${name} PUBLIC korvane_options ${ARG_DEPS})
    korvane_library_headers(${name})
    if(KORVANE_LIBRARY_COMPILE_OPTIONS)
      # On the files, so the options come after the target's sanitizer flags.
      set_source_files_properties(${sources} PROPERTIES
        COMPILE_OPTIONS "${KORVANE_LIBRARY_COMPILE_OPTIONS}")
    endif()
  else()
    add_library(${name} INTERFACE)
    target_link_libraries(${name} INTERFACE korvane_options ${ARG_DEPS})
  endif()
  set(KORVANE_ALL_LIBRARIES ${KORVANE_ALL_LIBRARIES} ${name} CACHE INTERNAL "")
endfunction()

# Deployment settings: the server endpoints a build talks to unless the
# executable's --server / --version-url / --log-url replace them. Only the file
# that holds them sees the definitions, so changing one rebuilds one file.
set(KORVANE_SERVER_URL "https://localhost:8443/core/" CACHE STRING "Production socket endpoint")
set(KORVANE_STAGING_SERVER_URL "${KORVANE_SERVER_URL}" CACHE STRING "Staging socket endpoint")
set(KORVANE_VERSION_URL "https://localhost:8443" CACHE STRING "Base of the version query")
set(KORVANE_LOG_URL "https://localhost:8443" CACHE STRING "Base of the connection-failure report")
set_property(SOURCE ${CMAKE_SOURCE_DIR}/foundation/util/Constants.cpp APPEND PROPERTY
  COMPILE_DEFINITIONS
  KORVANE_SERVER_URL="${KORVANE_SERVER_URL}"
  KORVANE_STAGING_SERVER_URL="${KORVANE_STAGING_SERVER_URL}"
  KORVANE_VERSION_URL="${KORVANE_VERSION_URL}"
  KORVANE_LOG_URL="${KORVANE_LOG_URL}")
