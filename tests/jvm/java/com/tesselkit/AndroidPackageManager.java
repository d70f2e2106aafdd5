package com.tesselkit;

import android.app.Activity;
import fennick.jvmtest.Recorder;

/** Stand-in: records each call; texts are the test's answers. */
public final class AndroidPackageManager {
    private static final String WHO = "AndroidPackageManager";

    public static AndroidPackageManager instance() {
        Recorder.call(WHO, "instance");
        return new AndroidPackageManager();
    }

    public void setContext(Activity activity) {
        Recorder.call(WHO, "setContext", activity);
    }

    private static String text(String method) {
        Recorder.call(WHO, method);
        return Recorder.text(method);
    }

    public String packageName() { return text("packageName"); }
    public String appVersion() { return text("appVersion"); }
    public String getCountry() { return text("getCountry"); }
    public String getLanguage() { return text("getLanguage"); }
    public String getAndroidOSVersion() { return text("getAndroidOSVersion"); }
    public String getAndroidOSModel() { return text("getAndroidOSModel"); }
    public String getDeviceId() { return text("getDeviceId"); }
    public String getDeviceSoftwareVersion() { return text("getDeviceSoftwareVersion"); }
    public String getResolution() { return text("getResolution"); }

    public void Review() {
        Recorder.call(WHO, "Review");
    }

    public void Feedback(String email, String subject, String body) {
        Recorder.call(WHO, "Feedback", email, subject, body);
    }
}
