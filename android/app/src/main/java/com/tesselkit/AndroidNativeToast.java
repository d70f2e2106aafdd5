package com.tesselkit;

import android.app.Activity;
import android.widget.Toast;

/** A short system message; the native side calls show() on the interface thread. */
public final class AndroidNativeToast {
    private static AndroidNativeToast shared;
    private Activity activity;

    public static synchronized AndroidNativeToast instance() {
        if (shared == null) shared = new AndroidNativeToast();
        return shared;
    }

    public void setContext(Activity activity) {
        this.activity = activity;
    }

    public void show(String message) {
        Toast.makeText(activity, message, Toast.LENGTH_SHORT).show();
    }
}
