#pragma once
#include <map>
#include <string>

#include "device/AdProvider.h"
#include "device/Settings.h"

struct AdSettings {
    std::map<AdProviderName, AdProvider> Providers;
    bool AutoRefreshBanner = false;
    int AutoRefreshBannerInterval = 60;
    std::string HomeAdUrl = FENNICK_HOME_AD_URL;

    // The provider of that name; a missing one is added with no ids (so it serves nothing).
    AdProvider& operator[](AdProviderName name) {
        auto [it, added] = Providers.try_emplace(name);
        if (added) it->second.Name = name;
        return it->second;
    }
};
