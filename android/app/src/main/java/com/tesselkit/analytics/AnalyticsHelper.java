package com.tesselkit.analytics;

/** Launch-source texts, looked up by method name; empty when unknown. */
public final class AnalyticsHelper {
    /** The address the app was opened with ("utm_source=...&campaignid=..."). */
    public static String getLaunchUrl() {
        String url = AppLaunchAnalytics.launchUrl();
        int query = url.indexOf('?');
        return query >= 0 ? url.substring(query + 1) : url;
    }

    /** The store's install referrer needs the store's own library, which the app does not ship. */
    public static String getInstallReferrer() {
        return "";
    }
}
