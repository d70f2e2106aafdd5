package com.tesselkit;

import android.app.Notification;
import android.app.NotificationChannel;
import android.app.NotificationManager;
import android.app.PendingIntent;
import android.content.BroadcastReceiver;
import android.content.Context;
import android.content.Intent;
import android.graphics.BitmapFactory;
import android.os.Build;

/** Shows a notification that AndroidNativeNotification scheduled; a tap opens the game. */
public final class NotificationPublisher extends BroadcastReceiver {
    static final String ID = "id", ACTIVITY = "activity", TITLE = "title", MESSAGE = "message",
            TICKER = "ticker", SOUND = "sound", VIBRATE = "vibrate", LIGHTS = "lights",
            BIG_ICON = "bigIcon", SMALL_ICON = "smallIcon", COLOR = "color";
    private static final String CHANNEL = "reminders";

    @Override
    public void onReceive(Context context, Intent intent) {
        NotificationManager nm =
                (NotificationManager) context.getSystemService(Context.NOTIFICATION_SERVICE);
        Notification.Builder b;
        if (Build.VERSION.SDK_INT >= 26) {
            nm.createNotificationChannel(new NotificationChannel(CHANNEL,
                    context.getString(context.getResources().getIdentifier(
                            "notification_channel", "string", context.getPackageName())),
                    NotificationManager.IMPORTANCE_DEFAULT));
            b = new Notification.Builder(context, CHANNEL);
        } else {
            b = new Notification.Builder(context);
        }
        int defaults = 0;
        if (intent.getBooleanExtra(SOUND, true)) defaults |= Notification.DEFAULT_SOUND;
        if (intent.getBooleanExtra(VIBRATE, true)) defaults |= Notification.DEFAULT_VIBRATE;
        if (intent.getBooleanExtra(LIGHTS, true)) defaults |= Notification.DEFAULT_LIGHTS;
        b.setContentTitle(intent.getStringExtra(TITLE))
                .setContentText(intent.getStringExtra(MESSAGE))
                .setTicker(intent.getStringExtra(TICKER))
                .setSmallIcon(drawable(context, intent.getStringExtra(SMALL_ICON)))
                .setDefaults(defaults)
                .setAutoCancel(true);
        if (Build.VERSION.SDK_INT >= 21) b.setColor(0xFF000000 | intent.getIntExtra(COLOR, 0));
        String big = intent.getStringExtra(BIG_ICON);
        if (big != null && !big.isEmpty()) {
            int id = drawable(context, big);
            if (id != 0) b.setLargeIcon(BitmapFactory.decodeResource(context.getResources(), id));
        }
        try {
            Intent open = new Intent(context, Class.forName(intent.getStringExtra(ACTIVITY)));
            int flags = PendingIntent.FLAG_UPDATE_CURRENT;
            if (Build.VERSION.SDK_INT >= 23) flags |= PendingIntent.FLAG_IMMUTABLE;
            b.setContentIntent(PendingIntent.getActivity(context, 0, open, flags));
        } catch (ClassNotFoundException | NullPointerException e) {
            // Shown without a tap action.
        }
        nm.notify(intent.getIntExtra(ID, 0), b.build());
    }

    private static int drawable(Context context, String name) {
        int id = context.getResources().getIdentifier(name, "drawable", context.getPackageName());
        return id != 0 ? id : context.getApplicationInfo().icon;
    }
}
