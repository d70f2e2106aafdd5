#pragma once
// App-icon badge through the static methods of "com.tesselkit.badge.Main". The service is
// started once per run; numbers are shown or removed only after it started.
class Badge {
  public:
    static constexpr const char* ClassName = "com.tesselkit.badge.Main";

    // True when the service is (now) started.
    static bool StartService(int interval);
    // The time of day as "HH:MM:SS". An hour above 23, a minute or second of 60 or more is
    // logged as out of range and nothing starts.
    static bool StartService(int hour, int minute, int second);
    static void ShowNumber(int number);
    static void RemoveNumber();
    static bool IsStarted();
};
