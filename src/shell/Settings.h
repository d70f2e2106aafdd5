#pragma once
// Publisher settings: the addresses and links the game opens, string macros defined when
// building. Their values (placeholders under the reserved .example domain until a
// publisher sets the real ones with -D) have one home: cmake/Settings.cmake.
//   FENNICK_SUPPORT_EMAIL     the support address of the contact buttons
//   FENNICK_MOREGAMES_URL     the more-games web page
//   FENNICK_PRIVACY_URL       the privacy-policy page
//   FENNICK_QUIT_PROMO_URL    the game the quit pop-up advertises (its picture is
//                             QuitScreen/quit_promo_360)
//   FENNICK_MOREGAME_01_ICON, FENNICK_MOREGAME_01_URL to FENNICK_MOREGAME_10_...
//                             the more-games strip, left to right: each entry's icon in the
//                             "Moregame" folder (the entry's object takes the same name)
//                             and the store link it opens
#ifndef FENNICK_SUPPORT_EMAIL
#error "The publisher settings are defined by cmake/Settings.cmake (fennick_apply_settings)"
#endif
