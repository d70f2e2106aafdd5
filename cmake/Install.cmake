# Installing the game the way the free desktop expects (cmake --install), and its Debian
# package (cpack -G DEB in the build folder). The id, addresses, developer and licence are
# publisher settings (cmake/Settings.cmake).
include(GNUInstallDirs)

# The day this version was released; moves with project(VERSION).
set(FENNICK_RELEASE_DATE "2026-12-23")

set(fennick_share "${CMAKE_INSTALL_DATADIR}/fennick-solitaire")
set(fennick_out "${CMAKE_BINARY_DIR}/packaging")

install(TARGETS fennick-solitaire RUNTIME DESTINATION "${CMAKE_INSTALL_BINDIR}")
# The binary looks for this folder at ../share/fennick-solitaire from its own place. Only
# what the game reads: the packed textures (the source PNGs under assets/Textures are made
# into them by tools/pack_textures), the sounds, the font and the window's icon.
install(DIRECTORY assets/Packed assets/Sounds DESTINATION "${fennick_share}")
install(FILES assets/Fonts/Arial.ttf DESTINATION "${fennick_share}/Fonts")
install(FILES assets/Icons/128.png DESTINATION "${fennick_share}/Icons")

file(STRINGS tools/asset_names.txt fennick_icon_lines REGEX "^icon [0-9]+$")
foreach(line ${fennick_icon_lines})
  string(REPLACE "icon " "" size "${line}")
  install(FILES "assets/Icons/${size}.png"
    DESTINATION "${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps"
    RENAME "${FENNICK_APP_ID}.png")
endforeach()

configure_file(packaging/fennick-solitaire.desktop.in "${fennick_out}/${FENNICK_APP_ID}.desktop" @ONLY)
configure_file(packaging/fennick-solitaire.metainfo.xml.in
  "${fennick_out}/${FENNICK_APP_ID}.metainfo.xml" @ONLY)
configure_file(packaging/copyright.in "${fennick_out}/copyright" @ONLY)
install(FILES "${fennick_out}/${FENNICK_APP_ID}.desktop" DESTINATION "${CMAKE_INSTALL_DATADIR}/applications")
install(FILES "${fennick_out}/${FENNICK_APP_ID}.metainfo.xml" DESTINATION "${CMAKE_INSTALL_DATADIR}/metainfo")
install(FILES "${fennick_out}/copyright" assets/Fonts/LICENSE-LiberationSans.txt
  DESTINATION "${CMAKE_INSTALL_DOCDIR}")

set(CPACK_PACKAGE_NAME fennick-solitaire)
set(CPACK_PACKAGE_VENDOR "${FENNICK_DEVELOPER_NAME}")
set(CPACK_PACKAGE_CONTACT "${FENNICK_DEVELOPER_NAME} <${FENNICK_SUPPORT_EMAIL}>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "two-deck, ten-column patience in one, two or four suits")
set(CPACK_PACKAGE_DESCRIPTION
  "Move cards onto a card one rank higher, move runs of one suit together, deal a new row\n"
  "from the stock, and clear all eight King-to-Ace runs to win. With undo, hints, replay\n"
  "of a deal, a saved game and statistics for each variant.")
string(REPLACE ";" "" CPACK_PACKAGE_DESCRIPTION "${CPACK_PACKAGE_DESCRIPTION}")
set(CPACK_PACKAGE_HOMEPAGE_URL "${FENNICK_HOMEPAGE_URL}")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The game loads the mixer when its sound device opens (engine/backend/sdl/SdlAudio), so
# dpkg-shlibdeps, which reads what the binary links, does not see it; Mix_GetMusicPosition is
# new in 2.6.0. The libraries the binary links are appended to this.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libsdl2-mixer-2.0-0 (>= 2.6.0)")
include(CPack)
