package com.tesselkit;

import android.app.Activity;
import fennick.jvmtest.Recorder;

/** Stand-in: records each call. */
public final class AndroidNativeNotification {
    private static final String WHO = "AndroidNativeNotification";

    public static AndroidNativeNotification instance() {
        Recorder.call(WHO, "instance");
        return new AndroidNativeNotification();
    }

    public void setContext(Activity activity) {
        Recorder.call(WHO, "setContext", activity);
    }

    public void SetNotification(int id, String activity, long delayMs, String title,
            String message, String ticker, int sound, int vibrate, int lights, String bigIcon,
            String smallIcon, int bgColor) {
        Recorder.call(WHO, "SetNotification", id, activity, delayMs, title, message, ticker,
                sound, vibrate, lights, bigIcon, smallIcon, bgColor);
    }

    public void SetRepeatingNotification(int id, String activity, long delayMs, String title,
            String message, String ticker, long timeoutMs, int sound, int vibrate, int lights,
            String bigIcon, String smallIcon, int bgColor) {
        Recorder.call(WHO, "SetRepeatingNotification", id, activity, delayMs, title, message,
                ticker, timeoutMs, sound, vibrate, lights, bigIcon, smallIcon, bgColor);
    }

    public void CancelNotification(int id) {
        Recorder.call(WHO, "CancelNotification", id);
    }
}
