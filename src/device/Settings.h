#pragma once
// Publisher settings of the device bridge, string macros defined when building. Their
// values (placeholders until a publisher sets the real ones with -D) have one home:
// cmake/Settings.cmake.
//   FENNICK_CAMPAIGN_ID          the advertising campaign id looked for in the
//                                launch-source text ("campaignid=...")
//   FENNICK_HOME_AD_URL          the web address an AdSettings starts with
//   FENNICK_MAIN_ACTIVITY_CLASS  the app's main Android activity: its static
//                                "currentActivity" is the bridge's activity, and local
//                                notifications hand it on so that a tap opens the game
#ifndef FENNICK_CAMPAIGN_ID
#error "The publisher settings are defined by cmake/Settings.cmake (fennick_apply_settings)"
#endif
