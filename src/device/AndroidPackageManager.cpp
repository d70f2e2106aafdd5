/*
 * Reads app and device texts from a Java object that Bridge obtains and caches, and forwards
 * review and feedback requests to it. The single-text getters differ only in the Java method name
 * they hand to CallText, where null handling and logging live. Review and Feedback follow the same
 * steps with CallVoid and return a bool.
 */
#include "device/AndroidPackageManager.h"

#include "device/Bridge.h"
#include "device/TextFormat.h"

namespace {

// A null object gives nullopt without a log line here, since Bridge has logged any cause other
// than being off Android; a failed call is logged under its method name.
std::optional<std::string> CallText(const char* method) {
    const auto pm = Bridge::SharedObject(AndroidPackageManager::ClassName);
    if (!pm) return std::nullopt;
    auto text = pm->CallString(method, {});
    if (!text) Bridge::LogFailure(std::string("AndroidPackageManager.") + method + "()");
    return text;
}

}  // namespace

std::optional<std::string> AndroidPackageManager::GetPackageName() {
    return CallText("packageName");
}
std::optional<std::string> AndroidPackageManager::GetAppVersion() {
    return CallText("appVersion");
}
std::optional<std::string> AndroidPackageManager::GetCountry() {
    return CallText("getCountry");
}
std::optional<std::string> AndroidPackageManager::GetLanguage() {
    return CallText("getLanguage");
}
std::optional<std::string> AndroidPackageManager::GetOSVersion() {
    return CallText("getAndroidOSVersion");
}
std::optional<std::string> AndroidPackageManager::GetModel() {
    return CallText("getAndroidOSModel");
}
std::optional<std::string> AndroidPackageManager::GetResolution() {
    return CallText("getResolution");
}

std::optional<std::string> AndroidPackageManager::GetPhoneInfo() {
    const auto os = CallText("getAndroidOSVersion");
    // Stops before the other three calls when the first text cannot be had.
    if (!os) return std::nullopt;
    const auto model = CallText("getAndroidOSModel");
    const auto id = CallText("getDeviceId");
    const auto software = CallText("getDeviceSoftwareVersion");
    // All three are fetched before the check, so each failing call gets its own log line; a
    // partial text is never built.
    if (!model || !id || !software) return std::nullopt;
    // Texts "9", "M", "12" and "01" give "9-M-12-01".
    return TextFormat::Of("{0}-{1}-{2}-{3}", *os, *model, *id, *software);
}

bool AndroidPackageManager::Review() {
    const auto pm = Bridge::SharedObject(ClassName);
    if (!pm) return false;
    if (pm->CallVoid("Review", {})) return true;
    Bridge::LogFailure("AndroidPackageManager.Review()");
    return false;
}

bool AndroidPackageManager::Feedback(const std::string& email, const std::string& subject,
                                     const std::string& body) {
    const auto pm = Bridge::SharedObject(ClassName);
    if (!pm) return false;
    if (pm->CallVoid("Feedback", {email, subject, body})) return true;
    Bridge::LogFailure("AndroidPackageManager.Feedback()");
    return false;
}
