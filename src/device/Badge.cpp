/*
 * Starts a Java badge service at most once per run and sends it numbers to show or a request to
 * remove them. Both StartService forms end in Start, one with an interval and one with a time
 * text. g_started gates the rest, so showing or removing before a start does nothing.
 */
#include "device/Badge.h"

#include "device/Bridge.h"
#include "device/Debugger.h"
#include "device/TextFormat.h"

namespace {

bool g_started = false;

bool Start(const engine::JniArg& when) {
    // A later start with another interval or time is ignored and still returns true.
    if (g_started) return true;
    if (!Bridge::OnAndroid()) return false;
    const auto activity = Bridge::Activity();
    if (!activity) return false;
    g_started = true;
    // Ties the flag to the life of Bridge's cached objects, so the service can be started again
    // after a Reset.
    Bridge::AtReset([] { g_started = false; });
    if (!Bridge::Get().CallStaticVoid(Badge::ClassName, "startService", {activity.get(), when}))
        Bridge::LogFailure(std::string(Badge::ClassName) + ".startService()");
    return true;
}

}  // namespace

bool Badge::StartService(int interval) {
    return Start(interval);
}

bool Badge::StartService(int hour, int minute, int second) {
    if (hour > 23 || minute >= 60 || second >= 60) {
        Debugger::Error("Badge.StartService: argument out of range: hour ({0}:{1}:{2})", hour,
                        minute, second);
        return false;
    }
    // 9, 5 and 0 become "09:05:00".
    return Start(TextFormat::Of("{0:00}:{1:00}:{2:00}", hour, minute, second));
}

void Badge::ShowNumber(int number) {
    if (g_started && !Bridge::Get().CallStaticVoid(ClassName, "showNumber", {number}))
        Bridge::LogFailure(std::string(ClassName) + ".showNumber()");
}

void Badge::RemoveNumber() {
    if (g_started && !Bridge::Get().CallStaticVoid(ClassName, "removeNumber", {}))
        Bridge::LogFailure(std::string(ClassName) + ".removeNumber()");
}

bool Badge::IsStarted() {
    return g_started;
}
