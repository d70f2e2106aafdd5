#pragma once
// Publisher settings of the device bridge, set with -D when building a release. The
// defaults are placeholders under the reserved .example domain.

// Advertising campaign id looked for in the launch-source text ("campaignid=...").
#ifndef FENNICK_CAMPAIGN_ID
#define FENNICK_CAMPAIGN_ID "fennick-solitaire"
#endif

// The web address an AdSettings starts with.
#ifndef FENNICK_HOME_AD_URL
#define FENNICK_HOME_AD_URL "https://ads.fennick.example/home"
#endif

// Class name of the app's main Android activity: its static "currentActivity" is the
// bridge's activity, and local notifications hand it on so that a tap opens the game.
#ifndef FENNICK_MAIN_ACTIVITY_CLASS
#define FENNICK_MAIN_ACTIVITY_CLASS "com.fennick.solitaire.SolitaireActivity"
#endif
