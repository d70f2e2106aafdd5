package com.tesselkit.analytics;

import android.app.Activity;
import android.net.Uri;

/** Remembers how the app was opened: the address of the intent that started it, if any. */
public final class AppLaunchAnalytics {
    private static String launchUrl = "";

    public static synchronized void onActivityCreate(Activity activity) {
        Uri data = activity.getIntent() == null ? null : activity.getIntent().getData();
        launchUrl = data == null ? "" : data.toString();
    }

    static synchronized String launchUrl() {
        return launchUrl;
    }
}
