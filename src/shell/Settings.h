#pragma once
// Publisher settings: the addresses and links the game opens. Set them when building
// (cmake -DFENNICK_SUPPORT_EMAIL=... and the others of cmake/Settings.cmake); the
// placeholders live under the reserved .example domain.
#ifndef FENNICK_SUPPORT_EMAIL
#define FENNICK_SUPPORT_EMAIL "support@fennick.example"
#endif
#ifndef FENNICK_MOREGAMES_URL
#define FENNICK_MOREGAMES_URL "https://games.fennick.example/"
#endif
#ifndef FENNICK_PRIVACY_URL
#define FENNICK_PRIVACY_URL "https://fennick.example/privacy"
#endif

// The game the quit pop-up advertises (its picture is QuitScreen/quit_promo_360).
#ifndef FENNICK_QUIT_PROMO_URL
#define FENNICK_QUIT_PROMO_URL "https://store.fennick.example/star-garden"
#endif

// The more-games strip, left to right: each entry's icon in the "Moregame" folder (the
// entry's object takes the same name) and the store link it opens.
#ifndef FENNICK_MOREGAME_01_ICON
#define FENNICK_MOREGAME_01_ICON "moregame_icon_01"
#endif
#ifndef FENNICK_MOREGAME_01_URL
#define FENNICK_MOREGAME_01_URL "https://store.fennick.example/fox-trails"
#endif
#ifndef FENNICK_MOREGAME_02_ICON
#define FENNICK_MOREGAME_02_ICON "moregame_icon_02"
#endif
#ifndef FENNICK_MOREGAME_02_URL
#define FENNICK_MOREGAME_02_URL "https://store.fennick.example/tile-tumble"
#endif
#ifndef FENNICK_MOREGAME_03_ICON
#define FENNICK_MOREGAME_03_ICON "moregame_icon_03"
#endif
#ifndef FENNICK_MOREGAME_03_URL
#define FENNICK_MOREGAME_03_URL "https://store.fennick.example/star-garden"
#endif
#ifndef FENNICK_MOREGAME_04_ICON
#define FENNICK_MOREGAME_04_ICON "moregame_icon_04"
#endif
#ifndef FENNICK_MOREGAME_04_URL
#define FENNICK_MOREGAME_04_URL "https://store.fennick.example/bubble-bay"
#endif
#ifndef FENNICK_MOREGAME_05_ICON
#define FENNICK_MOREGAME_05_ICON "moregame_icon_05"
#endif
#ifndef FENNICK_MOREGAME_05_URL
#define FENNICK_MOREGAME_05_URL "https://store.fennick.example/word-orchard"
#endif
#ifndef FENNICK_MOREGAME_06_ICON
#define FENNICK_MOREGAME_06_ICON "moregame_icon_06"
#endif
#ifndef FENNICK_MOREGAME_06_URL
#define FENNICK_MOREGAME_06_URL "https://store.fennick.example/jewel-drift"
#endif
#ifndef FENNICK_MOREGAME_07_ICON
#define FENNICK_MOREGAME_07_ICON "moregame_icon_07"
#endif
#ifndef FENNICK_MOREGAME_07_URL
#define FENNICK_MOREGAME_07_URL "https://store.fennick.example/sudoku-nest"
#endif
#ifndef FENNICK_MOREGAME_08_ICON
#define FENNICK_MOREGAME_08_ICON "moregame_icon_08"
#endif
#ifndef FENNICK_MOREGAME_08_URL
#define FENNICK_MOREGAME_08_URL "https://store.fennick.example/pocket-golf"
#endif
#ifndef FENNICK_MOREGAME_09_ICON
#define FENNICK_MOREGAME_09_ICON "moregame_icon_09"
#endif
#ifndef FENNICK_MOREGAME_09_URL
#define FENNICK_MOREGAME_09_URL "https://store.fennick.example/pyramid-glow"
#endif
#ifndef FENNICK_MOREGAME_10_ICON
#define FENNICK_MOREGAME_10_ICON "moregame_icon_10"
#endif
#ifndef FENNICK_MOREGAME_10_URL
#define FENNICK_MOREGAME_10_URL "https://store.fennick.example/moon-match"
#endif
