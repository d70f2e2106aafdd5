#pragma once
#include <string>

enum class AdProviderName { AdMob = 0, Facebook = 1, UnityAds = 2, Vungle = 3, Chartboost = 4 };

enum class AdType { Banner = 0, Fullscreen = 1, Video = 2, Custom = 3 };

// One ad network's ids.
struct AdProvider {
    AdProviderName Name = AdProviderName::AdMob;
    std::string AppId;
    std::string BannerUnitId;
    std::string FullscreenUnitId;
    std::string VideoUnitId;

    // Banner and fullscreen ads need their unit id; video and custom ads are not served.
    bool SupportAdType(AdType type) const {
        switch (type) {
            case AdType::Banner:
                return !BannerUnitId.empty();
            case AdType::Fullscreen:
                return !FullscreenUnitId.empty();
            default:
                return false;
        }
    }
};
