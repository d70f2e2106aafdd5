package com.tesselkit;

import android.app.Activity;
import fennick.jvmtest.Recorder;

/** Stand-in: records each call. */
public final class AndroidNativeToast {
    private static final String WHO = "AndroidNativeToast";

    public static AndroidNativeToast instance() {
        Recorder.call(WHO, "instance");
        return new AndroidNativeToast();
    }

    public void setContext(Activity activity) {
        Recorder.call(WHO, "setContext", activity);
    }

    public void show(String message) {
        Recorder.call(WHO, "show", message);
    }
}
