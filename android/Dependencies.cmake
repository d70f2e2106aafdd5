# The libraries that Debian gives the desktop build, downloaded and built for Android at
# build time, pinned in pins.properties. Only the top CMakeLists.txt includes this, and only
# when ANDROID is set: the desktop build never reads it.
include(FetchContent)
include(ExternalProject)

file(STRINGS "${CMAKE_CURRENT_LIST_DIR}/pins.properties" pin_lines REGEX "^[a-z0-9_]+\\.[a-z0-9]+=")
foreach(line IN LISTS pin_lines)
  string(REGEX MATCH "^([a-z0-9_]+)\\.([a-z0-9]+)=(.*)$" matched "${line}")
  set(PIN_${CMAKE_MATCH_1}_${CMAKE_MATCH_2} "${CMAKE_MATCH_3}")
endforeach()

# Stops with the file to check when its SHA-256 was not written down.
function(fennick_require_pin name)
  if(NOT PIN_${name}_sha256 MATCHES "^[0-9a-f]+$")
    message(FATAL_ERROR "android/pins.properties has no SHA-256 for ${PIN_${name}_url}: "
      "download it, check its signature, and write its SHA-256 as ${name}.sha256")
  endif()
endfunction()

function(fennick_declare name)
  fennick_require_pin(${name})
  FetchContent_Declare(${name} URL "${PIN_${name}_url}" URL_HASH SHA256=${PIN_${name}_sha256}
    DOWNLOAD_EXTRACT_TIMESTAMP TRUE)
endfunction()

# Sets each named option of a library's own CMake to `value`.
function(fennick_force value)
  foreach(name IN LISTS ARGN)
    set(${name} ${value} CACHE STRING "" FORCE)
  endforeach()
endfunction()

set(BUILD_SHARED_LIBS OFF)

# SDL itself is a shared library: SDL's Java side finds its native methods in libSDL2.so.
# Gradle has already unpacked it for SDL's Java classes and hands the folder over in
# FETCHCONTENT_SOURCE_DIR_SDL2.
fennick_declare(sdl2)
fennick_force(ON SDL_SHARED)
fennick_force(OFF SDL_STATIC SDL_TEST)
FetchContent_MakeAvailable(sdl2)

# Pictures (engine/backend/sdl/ImageFiles): libpng over the NDK's zlib, and qoi.h, a header.
fennick_declare(libpng)
fennick_force(OFF PNG_SHARED PNG_TESTS PNG_EXECUTABLES)
fennick_force(ON PNG_STATIC)
FetchContent_MakeAvailable(libpng)
add_library(fennick_png INTERFACE)
target_link_libraries(fennick_png INTERFACE png_static)
target_include_directories(fennick_png INTERFACE "${libpng_SOURCE_DIR}" "${libpng_BINARY_DIR}")
add_library(PNG::PNG ALIAS fennick_png)
fennick_declare(qoi)
FetchContent_MakeAvailable(qoi)
set(QOI_INCLUDE_DIR "${qoi_SOURCE_DIR}")

# The release tarball carries FreeType in external/; text needs no shaping.
fennick_declare(sdl2_ttf)
fennick_force(ON SDL2TTF_VENDORED)
fennick_force(OFF SDL2TTF_HARFBUZZ SDL2TTF_SAMPLES SDL2TTF_INSTALL)
FetchContent_MakeAvailable(sdl2_ttf)

# Ogg Vorbis only, through the bundled stb_vorbis.
fennick_declare(sdl2_mixer)
fennick_force(STB SDL2MIXER_VORBIS)
fennick_force(OFF SDL2MIXER_VENDORED SDL2MIXER_SAMPLES SDL2MIXER_INSTALL SDL2MIXER_CMD
  SDL2MIXER_FLAC SDL2MIXER_MOD SDL2MIXER_MP3 SDL2MIXER_MIDI SDL2MIXER_OPUS SDL2MIXER_WAVPACK)
FetchContent_MakeAvailable(sdl2_mixer)

# The game includes <SDL2/SDL.h> as Debian installs it; the source trees have the headers
# at their top, so a folder of forwarding headers stands in.
set(sdl_shim "${CMAKE_BINARY_DIR}/sdl-include/SDL2")
foreach(dir "${sdl2_SOURCE_DIR}/include" "${sdl2_ttf_SOURCE_DIR}"
    "${sdl2_mixer_SOURCE_DIR}/include")
  file(GLOB headers "${dir}/SDL*.h" "${dir}/begin_code.h" "${dir}/close_code.h")
  foreach(h IN LISTS headers)
    get_filename_component(hname "${h}" NAME)
    file(WRITE "${sdl_shim}/${hname}" "#include \"${h}\"\n")
  endforeach()
endforeach()
add_library(fennick_sdl INTERFACE)
target_include_directories(fennick_sdl INTERFACE "${CMAKE_BINARY_DIR}/sdl-include")
target_link_libraries(fennick_sdl INTERFACE SDL2_ttf SDL2_mixer SDL2)
add_library(PkgConfig::SDL2 ALIAS fennick_sdl)

fennick_declare(pugixml)
FetchContent_MakeAvailable(pugixml)
add_library(fennick_pugixml INTERFACE)
target_link_libraries(fennick_pugixml INTERFACE pugixml)
add_library(PkgConfig::PUGIXML ALIAS fennick_pugixml)

fennick_declare(sqlite)
FetchContent_MakeAvailable(sqlite)
add_library(fennick_sqlite3 STATIC "${sqlite_SOURCE_DIR}/sqlite3.c")
target_include_directories(fennick_sqlite3 PUBLIC "${sqlite_SOURCE_DIR}")
target_compile_definitions(fennick_sqlite3 PRIVATE SQLITE_OMIT_LOAD_EXTENSION SQLITE_THREADSAFE=1)
add_library(SQLite::SQLite3 ALIAS fennick_sqlite3)

# nettle (AES-CBC and Base64 of the stored records), built by its own configure with the
# NDK's clang: only libnettle (no public-key half, which would want GMP), in plain C.
fennick_require_pin(nettle)
if(ANDROID_ABI STREQUAL "arm64-v8a")
  set(nettle_host aarch64-linux-android)
elseif(ANDROID_ABI STREQUAL "x86_64")
  set(nettle_host x86_64-linux-android)
else()
  message(FATAL_ERROR "no nettle host for the Android ABI ${ANDROID_ABI}")
endif()
set(nettle_prefix "${CMAKE_BINARY_DIR}/nettle")
set(nettle_env ${CMAKE_COMMAND} -E env
  "CC=${ANDROID_TOOLCHAIN_ROOT}/bin/${nettle_host}${ANDROID_PLATFORM_LEVEL}-clang"
  "AR=${ANDROID_TOOLCHAIN_ROOT}/bin/llvm-ar" "RANLIB=${ANDROID_TOOLCHAIN_ROOT}/bin/llvm-ranlib"
  "CC_FOR_BUILD=cc")
ExternalProject_Add(nettle_build
  URL "${PIN_nettle_url}" URL_HASH SHA256=${PIN_nettle_sha256}
  DOWNLOAD_EXTRACT_TIMESTAMP TRUE
  BUILD_IN_SOURCE TRUE
  CONFIGURE_COMMAND ${nettle_env} <SOURCE_DIR>/configure --host=${nettle_host}
    --prefix=${nettle_prefix} --libdir=${nettle_prefix}/lib --disable-shared
    --disable-public-key --disable-assembler --disable-fat --disable-documentation
    --disable-openssl
  BUILD_COMMAND ${nettle_env} make libnettle.a
  INSTALL_COMMAND make install-headers
    COMMAND ${CMAKE_COMMAND} -E make_directory ${nettle_prefix}/lib
    COMMAND ${CMAKE_COMMAND} -E copy libnettle.a ${nettle_prefix}/lib/
  BUILD_BYPRODUCTS "${nettle_prefix}/lib/libnettle.a")
file(MAKE_DIRECTORY "${nettle_prefix}/include")
add_library(PkgConfig::NETTLE STATIC IMPORTED GLOBAL)
set_target_properties(PkgConfig::NETTLE PROPERTIES
  IMPORTED_LOCATION "${nettle_prefix}/lib/libnettle.a"
  INTERFACE_INCLUDE_DIRECTORIES "${nettle_prefix}/include")
add_dependencies(PkgConfig::NETTLE nettle_build)
