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
