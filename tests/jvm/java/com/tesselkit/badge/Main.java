package com.tesselkit.badge;

import android.app.Activity;
import fennick.jvmtest.Recorder;

/** Stand-in: records each call. */
public final class Main {
    private static final String WHO = "badge.Main";

    public static void startService(Activity activity, int interval) {
        Recorder.call(WHO, "startService", activity, interval);
    }

    public static void startService(Activity activity, String time) {
        Recorder.call(WHO, "startService", activity, time);
    }

    public static void showNumber(int number) {
        Recorder.call(WHO, "showNumber", number);
    }

    public static void removeNumber() {
        Recorder.call(WHO, "removeNumber");
    }
}
