package com.tesselkit.analytics;

import fennick.jvmtest.Recorder;

/** Stand-in: two launch-source texts, the test's answers. */
public final class AnalyticsHelper {
    public static String getInstallReferrer() {
        Recorder.call("AnalyticsHelper", "getInstallReferrer");
        return Recorder.text("getInstallReferrer");
    }

    public static String getLaunchUrl() {
        Recorder.call("AnalyticsHelper", "getLaunchUrl");
        return Recorder.text("getLaunchUrl");
    }
}
