package com.tesselkit;

import android.app.Activity;
import android.app.AlarmManager;
import android.app.NotificationManager;
import android.app.PendingIntent;
import android.content.Context;
import android.content.Intent;
import android.os.Build;

/** Local notifications at a later time, once or repeating; NotificationPublisher shows them. */
public final class AndroidNativeNotification {
    private static AndroidNativeNotification shared;
    private Activity activity;

    public static synchronized AndroidNativeNotification instance() {
        if (shared == null) shared = new AndroidNativeNotification();
        return shared;
    }

    public void setContext(Activity activity) {
        this.activity = activity;
    }

    public void SetNotification(int id, String activityClass, long delayMs, String title,
            String message, String ticker, int sound, int vibrate, int lights, String bigIcon,
            String smallIcon, int bgColor) {
        PendingIntent pending = publisher(id, activityClass, title, message, ticker, sound,
                vibrate, lights, bigIcon, smallIcon, bgColor);
        alarms().set(AlarmManager.RTC_WAKEUP, System.currentTimeMillis() + delayMs, pending);
    }

    public void SetRepeatingNotification(int id, String activityClass, long delayMs,
            String title, String message, String ticker, long timeoutMs, int sound, int vibrate,
            int lights, String bigIcon, String smallIcon, int bgColor) {
        PendingIntent pending = publisher(id, activityClass, title, message, ticker, sound,
                vibrate, lights, bigIcon, smallIcon, bgColor);
        alarms().setRepeating(AlarmManager.RTC_WAKEUP, System.currentTimeMillis() + delayMs,
                timeoutMs, pending);
    }

    public void CancelNotification(int id) {
        Intent intent = new Intent(activity, NotificationPublisher.class);
        alarms().cancel(PendingIntent.getBroadcast(activity, id, intent, flags()));
        NotificationManager nm =
                (NotificationManager) activity.getSystemService(Context.NOTIFICATION_SERVICE);
        nm.cancel(id);
    }

    private AlarmManager alarms() {
        return (AlarmManager) activity.getSystemService(Context.ALARM_SERVICE);
    }

    private static int flags() {
        int f = PendingIntent.FLAG_UPDATE_CURRENT;
        if (Build.VERSION.SDK_INT >= 23) f |= PendingIntent.FLAG_IMMUTABLE;
        return f;
    }

    private PendingIntent publisher(int id, String activityClass, String title, String message,
            String ticker, int sound, int vibrate, int lights, String bigIcon, String smallIcon,
            int bgColor) {
        Intent intent = new Intent(activity, NotificationPublisher.class)
                .putExtra(NotificationPublisher.ID, id)
                .putExtra(NotificationPublisher.ACTIVITY, activityClass)
                .putExtra(NotificationPublisher.TITLE, title)
                .putExtra(NotificationPublisher.MESSAGE, message)
                .putExtra(NotificationPublisher.TICKER, ticker)
                .putExtra(NotificationPublisher.SOUND, sound != 0)
                .putExtra(NotificationPublisher.VIBRATE, vibrate != 0)
                .putExtra(NotificationPublisher.LIGHTS, lights != 0)
                .putExtra(NotificationPublisher.BIG_ICON, bigIcon)
                .putExtra(NotificationPublisher.SMALL_ICON, smallIcon)
                .putExtra(NotificationPublisher.COLOR, bgColor);
        return PendingIntent.getBroadcast(activity, id, intent, flags());
    }
}
