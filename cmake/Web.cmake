# The browser build's link and page (scripts/web builds it): fennick-solitaire.js and .wasm,
# the page from web/, the assets and their list, each text file and QOI picture also gzipped
# for the server.

# emscripten's own JavaScript SDL would otherwise stand in for functions our SDL2 lacks and
# run silently (its Mix_* "cannot find preloaded audio"): with only the libraries named here,
# a missing function is a link error.
set(FENNICK_WEB_LINK_OPTIONS
  -sAUTO_JS_LIBRARIES=0 -sUSE_SDL=0 -lGL -lEGL -lhtml5.js -leventloop.js -lasync.js -lidbfs.js
  -sENVIRONMENT=web -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=64MB
  "-sEXPORTED_RUNTIME_METHODS=[\"ccall\",\"FS\",\"IDBFS\",\"UTF8ToString\"]"
  "-sEXPORTED_FUNCTIONS=[\"_main\",\"_fennick_run\",\"_fennick_dump\",\"_fennick_page_hidden\",\"_fennick_assets_arrived\",\"_fennick_back\",\"_fennick_hold\",\"_fennick_set_insets\"]"
  "--js-library=${CMAKE_SOURCE_DIR}/web/library.js")
if(CMAKE_BUILD_TYPE STREQUAL "Debug")
  list(APPEND FENNICK_WEB_LINK_OPTIONS -sASSERTIONS=1)
endif()
target_link_options(fennick-solitaire PRIVATE ${FENNICK_WEB_LINK_OPTIONS})
set_target_properties(fennick-solitaire PROPERTIES SUFFIX ".js"
  LINK_DEPENDS "${CMAKE_SOURCE_DIR}/web/library.js")

file(GLOB FENNICK_WEB_PAGE_FILES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/web/page/*)
file(GLOB_RECURSE FENNICK_WEB_ASSET_FILES CONFIGURE_DEPENDS ${FENNICK_ASSETS_DIR}/*)
add_custom_command(
  OUTPUT ${CMAKE_BINARY_DIR}/files.json
  COMMAND node ${CMAKE_SOURCE_DIR}/web/make-page.mjs ${CMAKE_SOURCE_DIR} ${CMAKE_BINARY_DIR}
  DEPENDS fennick-solitaire ${CMAKE_SOURCE_DIR}/web/make-page.mjs ${FENNICK_WEB_PAGE_FILES}
    ${FENNICK_WEB_ASSET_FILES}
  COMMENT "The page, the assets and their list")
add_custom_target(fennick_web_page ALL DEPENDS ${CMAKE_BINARY_DIR}/files.json)

# The empty SDL2 page that bench/web measures the game against (built when the bench asks).
add_executable(fennick_empty_page EXCLUDE_FROM_ALL bench/web/EmptyPage.cpp)
target_link_libraries(fennick_empty_page PRIVATE PkgConfig::SDL2)
target_link_options(fennick_empty_page PRIVATE -sAUTO_JS_LIBRARIES=0 -sUSE_SDL=0 -lGL -lEGL
  -lhtml5.js -lasync.js -sENVIRONMENT=web -sALLOW_MEMORY_GROWTH=1)
set_target_properties(fennick_empty_page PROPERTIES SUFFIX ".js" OUTPUT_NAME empty-page
  RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bench)
add_custom_command(TARGET fennick_empty_page POST_BUILD
  COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_SOURCE_DIR}/bench/web/empty.html ${CMAKE_BINARY_DIR}/bench/)
