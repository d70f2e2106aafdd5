/*
 * Declares static calls that send, repeat or cancel a notification, each returning whether the
 * Java call went through.
 */
#pragma once
// Local notifications through "com.tesselkit.AndroidNativeNotification". Delays and
// timeouts are seconds; the Android side takes milliseconds.
#include <cstdint>
#include <string>

#include "device/Color32.h"

class AndroidNativeNotification {
  public:
    // Also the key under which Bridge::SharedObject caches the Java object.
    static constexpr const char* ClassName = "com.tesselkit.AndroidNativeNotification";

    // False off Android too, so the result alone does not tell that from a failed call.
    static bool SendNotification(int id, std::int64_t delay, const std::string& title,
                                 const std::string& message, Color32 bgColor, bool sound = true,
                                 bool vibrate = true, bool lights = true,
                                 const std::string& bigIcon = "");
    static bool SendRepeatingNotification(int id, std::int64_t delay, std::int64_t timeout,
                                          const std::string& title, const std::string& message,
                                          Color32 bgColor, bool sound = true, bool vibrate = true,
                                          bool lights = true, const std::string& bigIcon = "");
    // Only the id is passed, so callers have to keep the ids they send with.
    static bool CancelNotification(int id);

    // red * 65536 + green * 256 + blue; alpha is dropped.
    static int ColorToInt(Color32 color);
};
