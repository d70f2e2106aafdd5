#pragma once
// Wrapper of "com.tesselkit.AndroidPackageManager". Each text call returns nullopt when
// the Android side cannot be reached or the call failed (logged); callers pick fallbacks.
#include <optional>
#include <string>

class AndroidPackageManager {
  public:
    static constexpr const char* ClassName = "com.tesselkit.AndroidPackageManager";

    static std::optional<std::string> GetPackageName();
    static std::optional<std::string> GetAppVersion();
    static std::optional<std::string> GetCountry();
    static std::optional<std::string> GetLanguage();
    static std::optional<std::string> GetOSVersion();
    // "{os version}-{model}-{device id}-{software version}".
    static std::optional<std::string> GetPhoneInfo();
    static std::optional<std::string> GetModel();
    static std::optional<std::string> GetResolution();
    static bool Review();
    static bool Feedback(const std::string& email, const std::string& subject,
                         const std::string& body);
};
