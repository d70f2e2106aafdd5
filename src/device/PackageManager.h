#pragma once
// App and device information, the store's rating page and the support e-mail. Off Android
// every text has its fallback ("1.0.0.0", "Unknown", "unknown") and the rating page and the
// e-mail are opened as addresses.
#include <string>
#include <string_view>

class PackageManager {
  public:
    // Version text; the part before the first "|" is the name shown to the player.
    static std::string GetAppVersion();
    static std::string GetPackageName();
    static void RateUs();
    static void ContactUs(const std::string& email, const std::string& subject,
                          const std::string& body);
    static std::string GetCountry();
    static std::string GetLanguage();
    static std::string GetOSVersion();
    // Holds the device ID: never for what leaves the device.
    static std::string GetPhoneInfo();
    static std::string GetDeviceModel();

    // The version name of a version text: the part before the first "|", or all of it.
    static std::string VersionName(std::string_view version);
    // RFC 3986 percent-encoding: unreserved characters kept, every other byte as %XX.
    static std::string PercentEncode(std::string_view text);
};
