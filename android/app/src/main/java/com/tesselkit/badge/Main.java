package com.tesselkit.badge;

import android.app.Activity;
import android.app.Notification;
import android.app.NotificationChannel;
import android.app.NotificationManager;
import android.content.Context;
import android.os.Build;

/**
 * The app-icon badge. Launchers draw badges from the app's notifications, so the number is
 * a silent notification that carries it. The service's interval or time of day is kept for
 * the launcher's refresh; nothing else runs in the background.
 */
public final class Main {
    private static final int BADGE_ID = 0x0BAD6E;
    private static final String CHANNEL = "badge";
    private static Context context;
    private static String schedule = "";

    public static synchronized void startService(Activity activity, int interval) {
        context = activity.getApplicationContext();
        schedule = "every " + interval;
    }

    public static synchronized void startService(Activity activity, String time) {
        context = activity.getApplicationContext();
        schedule = "at " + time;
    }

    public static synchronized void showNumber(int number) {
        if (context == null) return;
        NotificationManager nm =
                (NotificationManager) context.getSystemService(Context.NOTIFICATION_SERVICE);
        Notification.Builder b;
        if (Build.VERSION.SDK_INT >= 26) {
            NotificationChannel channel =
                    new NotificationChannel(CHANNEL, "Badge", NotificationManager.IMPORTANCE_MIN);
            channel.setShowBadge(true);
            nm.createNotificationChannel(channel);
            b = new Notification.Builder(context, CHANNEL);
        } else {
            b = new Notification.Builder(context);
        }
        b.setSmallIcon(context.getApplicationInfo().icon)
                .setContentTitle(String.valueOf(number))
                .setNumber(number)
                .setOnlyAlertOnce(true);
        nm.notify(BADGE_ID, b.build());
    }

    public static synchronized void removeNumber() {
        if (context == null) return;
        ((NotificationManager) context.getSystemService(Context.NOTIFICATION_SERVICE))
                .cancel(BADGE_ID);
    }
}
