# The browser build (the web preset): engine, game and hosts compiled by emscripten against the
# libraries scripts/web-sysroot builds from Debian's sources. The packaged assets are made by the
# native asset pipeline: taken from a native build (KOLIRAMA_NATIVE_ASSETS), or made here in a
# native sub-build with the host's compilers.
set(KOLIRAMA_WEB_SYSROOT "" CACHE PATH "The wasm libraries (scripts/web-sysroot prints it)")
if(NOT EXISTS "${KOLIRAMA_WEB_SYSROOT}/STAMP")
  message(FATAL_ERROR "No wasm libraries at '${KOLIRAMA_WEB_SYSROOT}': configure with "
    "KOLIRAMA_WEB_SYSROOT=$(scripts/web-sysroot) cmake --preset web")
endif()
set(KOLIRAMA_NATIVE_ASSETS "" CACHE PATH "Packaged assets of a native build (empty: made in build-web/native)")

# Before emscripten's own sysroot, whose SDL2 package is a stand-in for its downloaded port.
list(PREPEND CMAKE_FIND_ROOT_PATH "${KOLIRAMA_WEB_SYSROOT}")
list(APPEND CMAKE_PREFIX_PATH "${KOLIRAMA_WEB_SYSROOT}")
set(ENV{PKG_CONFIG_LIBDIR} "${KOLIRAMA_WEB_SYSROOT}/lib/pkgconfig")
# One program, no shared libraries.
set(CMAKE_POSITION_INDEPENDENT_CODE OFF)
# emcc's optimiser runs on the machine's node, which finds Debian's node modules only this way.
set_property(GLOBAL PROPERTY RULE_LAUNCH_LINK "${CMAKE_COMMAND} -E env NODE_PATH=/usr/share/nodejs")

find_package(PkgConfig REQUIRED)
find_package(SDL2 REQUIRED)
find_package(SDL2_ttf REQUIRED)
find_package(SDL2_mixer REQUIRED)
find_package(ZLIB REQUIRED)
pkg_check_modules(PLIST REQUIRED IMPORTED_TARGET libplist-2.0)
pkg_check_modules(CJSON REQUIRED IMPORTED_TARGET libcjson)
pkg_check_modules(LIBZIP REQUIRED IMPORTED_TARGET libzip)
pkg_check_modules(LIBPNG REQUIRED IMPORTED_TARGET libpng)
# The static libraries' packages name their targets "...-static"; the game uses the plain names.
foreach(lib SDL2_ttf SDL2_mixer)
  if(NOT TARGET ${lib}::${lib})
    add_library(${lib}::${lib} ALIAS ${lib}::${lib}-static)
  endif()
endforeach()
# libzip's and libpng's packages name zlib only for a static link, which pkg-config is not asked for.
target_link_libraries(PkgConfig::LIBZIP INTERFACE ZLIB::ZLIB)
target_link_libraries(PkgConfig::LIBPNG INTERFACE ZLIB::ZLIB)

if(KOLIRAMA_NATIVE_ASSETS)
  set(KOLIRAMA_ASSETS_DIR "${KOLIRAMA_NATIVE_ASSETS}")
  add_custom_target(native_assets)
else()
  include(ExternalProject)
  set(KOLIRAMA_ASSETS_DIR "${CMAKE_BINARY_DIR}/native/assets")
  ExternalProject_Add(native_assets
    SOURCE_DIR "${PROJECT_SOURCE_DIR}"
    BINARY_DIR "${CMAKE_BINARY_DIR}/native"
    CMAKE_GENERATOR Ninja
    CMAKE_ARGS -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKOLIRAMA_BENCH=OFF
    BUILD_COMMAND ${CMAKE_COMMAND} --build <BINARY_DIR> --target assets
    # The pipeline knows itself what is out of date.
    BUILD_ALWAYS ON
    INSTALL_COMMAND ""
    BUILD_BYPRODUCTS "${KOLIRAMA_ASSETS_DIR}/MANIFEST"
    USES_TERMINAL_BUILD ON)
endif()

# How the browser's programs are linked: no Asyncify (the browser calls each frame), memory that
# grows, WebGL 1 for SDL's OpenGL ES 2 renderer, and two runtime functions SDL's audio code calls
# that emscripten adds only for its own SDL port (named in a file: a bare '$' would not survive).
set(KOLIRAMA_WEB_LINK_OPTIONS -sENVIRONMENT=web -sALLOW_MEMORY_GROWTH=1 -sMIN_WEBGL_VERSION=1 -sMAX_WEBGL_VERSION=1
  "-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${KOLIRAMA_WEB_SYSROOT}/emscripten-library-funcs.json")

add_subdirectory(voice_rules)
add_subdirectory(engine)
add_subdirectory(game)
add_subdirectory(host/desktop)
add_subdirectory(host/web)
add_subdirectory(bench/web)
