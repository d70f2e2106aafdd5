/*
 * Answers questions about the app and device, and opens the rating page and the support mail. Each
 * text getter passes on AndroidPackageManager's result or, when that is empty, a fixed fallback,
 * so callers need not handle a missing value. RateUs and ContactUs instead branch on
 * Bridge::OnAndroid and open an address through the engine when it is false.
 */
#include "device/PackageManager.h"

#include "device/AndroidPackageManager.h"
#include "device/Bridge.h"
#include "engine/platform/Application.h"

std::string PackageManager::GetAppVersion() {
    return AndroidPackageManager::GetAppVersion().value_or("1.0.0.0");
}

std::string PackageManager::GetPackageName() {
    return AndroidPackageManager::GetPackageName().value_or("Unknown");
}

void PackageManager::RateUs() {
    if (Bridge::OnAndroid())
        AndroidPackageManager::Review();
    else
        engine::Application::OpenURL("market://details?id=" + GetPackageName());
}

void PackageManager::ContactUs(const std::string& email, const std::string& subject,
                               const std::string& body) {
    if (Bridge::OnAndroid()) {
        // The texts are handed over unencoded; only the address form below needs escaping.
        AndroidPackageManager::Feedback(email, subject, body);
        return;
    }
    // Encoded so that spaces, "&" or "#" in the subject cannot cut or extend the address.
    engine::Application::OpenURL("mailto:" + email + "?subject=" + PercentEncode(subject) +
                                 "&body=" + PercentEncode(body));
}

std::string PackageManager::GetCountry() {
    return AndroidPackageManager::GetCountry().value_or("unknown");
}
std::string PackageManager::GetLanguage() {
    return AndroidPackageManager::GetLanguage().value_or("unknown");
}
std::string PackageManager::GetOSVersion() {
    return AndroidPackageManager::GetOSVersion().value_or("unknown");
}
std::string PackageManager::GetPhoneInfo() {
    return AndroidPackageManager::GetPhoneInfo().value_or("unknown");
}
std::string PackageManager::GetDeviceModel() {
    return AndroidPackageManager::GetModel().value_or("unknown");
}

std::string PackageManager::VersionName(std::string_view version) {
    // "1.2.0|57" gives "1.2.0"; without a bar, find returns npos and substr takes the whole text.
    return std::string(version.substr(0, version.find('|')));
}

std::string PackageManager::PercentEncode(std::string_view text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    // Three characters a byte is the worst case, so the loop never has to reallocate.
    out.reserve(text.size() * 3);
    for (const char ch : text) {
        // Where char is signed, a byte from 0x80 up would be negative and index before kHex.
        const auto c = static_cast<unsigned char>(ch);
        const bool unreserved = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
                                (c >= '0' && c <= '9') || c == '-' || c == '.' || c == '_' ||
                                c == '~';
        if (unreserved) {
            out += ch;
        } else {
            out += '%';
            // High half first: "&" is 0x26 and becomes "%26"; a two-byte UTF-8 letter becomes two
            // such groups.
            out += kHex[c >> 4];
            out += kHex[c & 0xF];
        }
    }
    return out;
}
