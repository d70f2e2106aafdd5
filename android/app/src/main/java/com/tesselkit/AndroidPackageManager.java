package com.tesselkit;

import android.app.Activity;
import android.content.ActivityNotFoundException;
import android.content.Intent;
import android.content.pm.PackageInfo;
import android.net.Uri;
import android.os.Build;
import android.provider.Settings;
import android.util.DisplayMetrics;
import android.util.Log;
import java.util.Locale;

/** The app's identity and the store and mail screens, for the game's native side. */
public final class AndroidPackageManager {
    private static final String TAG = "Tesselkit";
    private static AndroidPackageManager shared;
    private Activity activity;

    public static synchronized AndroidPackageManager instance() {
        if (shared == null) shared = new AndroidPackageManager();
        return shared;
    }

    public void setContext(Activity activity) {
        this.activity = activity;
    }

    public String packageName() {
        return activity.getPackageName();
    }

    /** The version name, a "|" and the version code; the game shows the part before "|". */
    public String appVersion() {
        try {
            PackageInfo info = activity.getPackageManager().getPackageInfo(packageName(), 0);
            return info.versionName + "|" + info.versionCode;
        } catch (Exception e) {
            return "1.0.0.0";
        }
    }

    public String getCountry() {
        return Locale.getDefault().getCountry();
    }

    public String getLanguage() {
        return Locale.getDefault().getLanguage();
    }

    public String getAndroidOSVersion() {
        return Build.VERSION.RELEASE;
    }

    public String getAndroidOSModel() {
        return Build.MODEL;
    }

    public String getDeviceId() {
        String id = Settings.Secure.getString(activity.getContentResolver(), Settings.Secure.ANDROID_ID);
        return id == null ? "unknown" : id;
    }

    public String getDeviceSoftwareVersion() {
        return Build.DISPLAY;
    }

    public String getResolution() {
        DisplayMetrics m = activity.getResources().getDisplayMetrics();
        return m.widthPixels + "x" + m.heightPixels;
    }

    /** The store's page of this app; the web page when no store app is installed. */
    public void Review() {
        final String id = packageName();
        start(new Intent(Intent.ACTION_VIEW, Uri.parse("market://details?id=" + id)),
                new Intent(Intent.ACTION_VIEW,
                        Uri.parse("https://play.google.com/store/apps/details?id=" + id)));
    }

    /** The mail composer, addressed, with subject and body. */
    public void Feedback(String email, String subject, String body) {
        Intent mail = new Intent(Intent.ACTION_SENDTO, Uri.parse("mailto:"));
        mail.putExtra(Intent.EXTRA_EMAIL, new String[] {email});
        mail.putExtra(Intent.EXTRA_SUBJECT, subject);
        mail.putExtra(Intent.EXTRA_TEXT, body);
        start(mail, null);
    }

    private void start(final Intent first, final Intent fallback) {
        activity.runOnUiThread(new Runnable() {
            @Override
            public void run() {
                try {
                    activity.startActivity(first);
                } catch (ActivityNotFoundException e) {
                    if (fallback == null) {
                        Log.w(TAG, "nothing handles " + first);
                        return;
                    }
                    try {
                        activity.startActivity(fallback);
                    } catch (ActivityNotFoundException again) {
                        Log.w(TAG, "nothing handles " + fallback);
                    }
                }
            }
        });
    }
}
