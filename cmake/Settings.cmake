# Publisher settings, the one place of their defaults: the support address, web pages and
# store links the game opens (compiled in, see fennick_apply_settings), and the metadata of
# the installed game and its package (cmake/Install.cmake). The defaults are placeholders
# under the reserved .example domain; a publisher sets the real ones when configuring,
# e.g. cmake -DFENNICK_SUPPORT_EMAIL=help@studio.com ...
set(FENNICK_SUPPORT_EMAIL "support@fennick.example" CACHE STRING "Support e-mail address of the contact buttons")
set(FENNICK_MOREGAMES_URL "https://games.fennick.example/" CACHE STRING "The more-games web page")
set(FENNICK_PRIVACY_URL "https://fennick.example/privacy" CACHE STRING "The privacy-policy page")

set(FENNICK_CAMPAIGN_ID "fennick-solitaire" CACHE STRING "Advertising campaign id of the store links")
set(FENNICK_HOME_AD_URL "https://ads.fennick.example/home" CACHE STRING "Address of the home-page advertisement")
set(FENNICK_MAIN_ACTIVITY_CLASS "com.fennick.solitaire.SolitaireActivity" CACHE STRING "The game's Android activity: its static currentActivity is the bridge's activity, and notifications return to it")

set(FENNICK_QUIT_PROMO_URL "https://store.fennick.example/star-garden" CACHE STRING "Store link of the game the quit pop-up advertises")
set(FENNICK_MOREGAME_01_ICON "moregame_icon_01" CACHE STRING "Icon (Moregame sprite) of more-games entry 01")
set(FENNICK_MOREGAME_01_URL "https://store.fennick.example/fox-trails" CACHE STRING "Store link of more-games entry 01")
set(FENNICK_MOREGAME_02_ICON "moregame_icon_02" CACHE STRING "Icon (Moregame sprite) of more-games entry 02")
set(FENNICK_MOREGAME_02_URL "https://store.fennick.example/tile-tumble" CACHE STRING "Store link of more-games entry 02")
set(FENNICK_MOREGAME_03_ICON "moregame_icon_03" CACHE STRING "Icon (Moregame sprite) of more-games entry 03")
set(FENNICK_MOREGAME_03_URL "https://store.fennick.example/star-garden" CACHE STRING "Store link of more-games entry 03")
set(FENNICK_MOREGAME_04_ICON "moregame_icon_04" CACHE STRING "Icon (Moregame sprite) of more-games entry 04")
set(FENNICK_MOREGAME_04_URL "https://store.fennick.example/bubble-bay" CACHE STRING "Store link of more-games entry 04")
set(FENNICK_MOREGAME_05_ICON "moregame_icon_05" CACHE STRING "Icon (Moregame sprite) of more-games entry 05")
set(FENNICK_MOREGAME_05_URL "https://store.fennick.example/word-orchard" CACHE STRING "Store link of more-games entry 05")
set(FENNICK_MOREGAME_06_ICON "moregame_icon_06" CACHE STRING "Icon (Moregame sprite) of more-games entry 06")
set(FENNICK_MOREGAME_06_URL "https://store.fennick.example/jewel-drift" CACHE STRING "Store link of more-games entry 06")
set(FENNICK_MOREGAME_07_ICON "moregame_icon_07" CACHE STRING "Icon (Moregame sprite) of more-games entry 07")
set(FENNICK_MOREGAME_07_URL "https://store.fennick.example/sudoku-nest" CACHE STRING "Store link of more-games entry 07")
set(FENNICK_MOREGAME_08_ICON "moregame_icon_08" CACHE STRING "Icon (Moregame sprite) of more-games entry 08")
set(FENNICK_MOREGAME_08_URL "https://store.fennick.example/pocket-golf" CACHE STRING "Store link of more-games entry 08")
set(FENNICK_MOREGAME_09_ICON "moregame_icon_09" CACHE STRING "Icon (Moregame sprite) of more-games entry 09")
set(FENNICK_MOREGAME_09_URL "https://store.fennick.example/pyramid-glow" CACHE STRING "Store link of more-games entry 09")
set(FENNICK_MOREGAME_10_ICON "moregame_icon_10" CACHE STRING "Icon (Moregame sprite) of more-games entry 10")
set(FENNICK_MOREGAME_10_URL "https://store.fennick.example/moon-match" CACHE STRING "Store link of more-games entry 10")

set(FENNICK_SETTING_NAMES FENNICK_SUPPORT_EMAIL FENNICK_MOREGAMES_URL FENNICK_PRIVACY_URL
    FENNICK_CAMPAIGN_ID FENNICK_HOME_AD_URL FENNICK_MAIN_ACTIVITY_CLASS
    FENNICK_QUIT_PROMO_URL
    FENNICK_MOREGAME_01_ICON
    FENNICK_MOREGAME_01_URL
    FENNICK_MOREGAME_02_ICON
    FENNICK_MOREGAME_02_URL
    FENNICK_MOREGAME_03_ICON
    FENNICK_MOREGAME_03_URL
    FENNICK_MOREGAME_04_ICON
    FENNICK_MOREGAME_04_URL
    FENNICK_MOREGAME_05_ICON
    FENNICK_MOREGAME_05_URL
    FENNICK_MOREGAME_06_ICON
    FENNICK_MOREGAME_06_URL
    FENNICK_MOREGAME_07_ICON
    FENNICK_MOREGAME_07_URL
    FENNICK_MOREGAME_08_ICON
    FENNICK_MOREGAME_08_URL
    FENNICK_MOREGAME_09_ICON
    FENNICK_MOREGAME_09_URL
    FENNICK_MOREGAME_10_ICON
    FENNICK_MOREGAME_10_URL)

# The installed game and its package.
set(FENNICK_APP_ID "example.fennick.solitaire" CACHE STRING
    "Reverse-domain id of the desktop entry, the icon and the AppStream data")
set(FENNICK_DEVELOPER_NAME "The Fennick Solitaire developers" CACHE STRING
    "Developer named in the AppStream data, the package and the copyright file")
set(FENNICK_HOMEPAGE_URL "https://fennick.example/" CACHE STRING "The game's home page")
set(FENNICK_SCREENSHOT_URL "https://fennick.example/screenshots" CACHE STRING
    "Web folder holding the pictures of docs/screenshots, for software centres")
set(FENNICK_LICENSE "LicenseRef-proprietary" CACHE STRING
    "SPDX licence of the game (the font keeps its own)")

# Defines the compiled-in settings on a target and everything that links it.
function(fennick_apply_settings target)
  foreach(name ${FENNICK_SETTING_NAMES})
    target_compile_definitions(${target} PUBLIC ${name}="${${name}}")
  endforeach()
endfunction()
