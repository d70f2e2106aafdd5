/*
 * Sends and cancels local notifications through a Java object that Bridge obtains and caches. The
 * public methods build a positional argument list and pass it to Call, which turns the outcome
 * into a bool and logs a failed call. The order of each list has to match the parameters on the
 * Java side.
 */
#include "device/AndroidNativeNotification.h"

#include <vector>

#include "device/Bridge.h"
#include "device/Settings.h"

namespace {

bool Call(const char* method, const std::vector<engine::JniArg>& args) {
    // Nothing is logged here for a null object: off Android that is expected, and Bridge logs the
    // other causes itself.
    const auto n = Bridge::SharedObject(AndroidNativeNotification::ClassName);
    if (!n) return false;
    if (n->CallVoid(method, args)) return true;
    Bridge::LogFailure(std::string("AndroidNativeNotification.") + method + "()");
    return false;
}

}  // namespace

int AndroidNativeNotification::ColorToInt(Color32 color) {
    // With r 255, g 128 and b 0 this is 16711680 + 32768 + 0 = 16744448, or 0xFF8000.
    return color.r * 65536 + color.g * 256 + color.b;
}

bool AndroidNativeNotification::SendNotification(int id, std::int64_t delay,
                                                 const std::string& title,
                                                 const std::string& message, Color32 bgColor,
                                                 bool sound, bool vibrate, bool lights,
                                                 const std::string& bigIcon) {
    // A delay of 90 goes out as 90000, computed in 64 bits; the message is passed twice and the
    // flags become 1 or 0.
    return Call("SetNotification",
                {id, std::string(FENNICK_MAIN_ACTIVITY_CLASS), delay * 1000, title, message,
                 message, sound ? 1 : 0, vibrate ? 1 : 0, lights ? 1 : 0, bigIcon,
                 std::string("app_icon"), ColorToInt(bgColor)});
}

bool AndroidNativeNotification::SendRepeatingNotification(int id, std::int64_t delay,
                                                          std::int64_t timeout,
                                                          const std::string& title,
                                                          const std::string& message,
                                                          Color32 bgColor, bool sound, bool vibrate,
                                                          bool lights, const std::string& bigIcon) {
    // Differs from the single form by the timeout, placed between the second message and the sound
    // flag.
    return Call("SetRepeatingNotification",
                {id, std::string(FENNICK_MAIN_ACTIVITY_CLASS), delay * 1000, title, message,
                 message, timeout * 1000, sound ? 1 : 0, vibrate ? 1 : 0, lights ? 1 : 0, bigIcon,
                 std::string("app_icon"), ColorToInt(bgColor)});
}

bool AndroidNativeNotification::CancelNotification(int id) {
    return Call("CancelNotification", {id});
}
