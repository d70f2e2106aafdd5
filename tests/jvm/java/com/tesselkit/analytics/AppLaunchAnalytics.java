package com.tesselkit.analytics;

import android.app.Activity;
import fennick.jvmtest.Recorder;

/** Stand-in: records each call. */
public final class AppLaunchAnalytics {
    public static void onActivityCreate(Activity activity) {
        Recorder.call("AppLaunchAnalytics", "onActivityCreate", activity);
    }
}
