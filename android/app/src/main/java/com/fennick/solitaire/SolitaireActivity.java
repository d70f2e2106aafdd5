package com.fennick.solitaire;

import android.app.Activity;
import android.content.res.AssetManager;
import android.os.Bundle;
import android.util.Log;
import java.io.File;
import java.io.FileOutputStream;
import java.io.IOException;
import java.io.InputStream;
import java.io.OutputStream;
import org.libsdl.app.SDLActivity;

/**
 * The game's activity. The native bridge reads the running activity from currentActivity;
 * the game reads its art and sounds as plain files, so the APK's assets are copied out once
 * per app version.
 */
public class SolitaireActivity extends SDLActivity {
    private static final String TAG = "FennickSolitaire";

    public static Activity currentActivity;

    @Override
    protected void onCreate(Bundle savedInstanceState) {
        currentActivity = this;
        super.onCreate(savedInstanceState);
    }

    @Override
    protected void onDestroy() {
        if (currentActivity == this) currentActivity = null;
        super.onDestroy();
    }

    @Override
    protected String[] getLibraries() {
        return new String[] {"SDL2", "main"};
    }

    // Runs on SDL's thread, before the game starts.
    @Override
    protected String[] getArguments() {
        File data = new File(getFilesDir(), "data");
        File assets = new File(getFilesDir(), "assets-" + versionCode());
        if (!new File(assets, ".complete").exists()) {
            try {
                copyAssets(getAssets(), "", assets);
                new File(assets, ".complete").createNewFile();
            } catch (IOException e) {
                Log.e(TAG, "cannot copy the assets: " + e);
            }
        }
        return new String[] {"--data-dir", data.getPath(), "--assets", assets.getPath()};
    }

    private long versionCode() {
        try {
            return getPackageManager().getPackageInfo(getPackageName(), 0).versionCode;
        } catch (Exception e) {
            return 0;
        }
    }

    // The folders the game reads: Textures/, Sounds/, Fonts/ (a name without an entry is a file).
    private static void copyAssets(AssetManager am, String path, File to) throws IOException {
        String[] entries = am.list(path);
        if (entries == null || entries.length == 0) {
            to.getParentFile().mkdirs();
            try (InputStream in = am.open(path); OutputStream out = new FileOutputStream(to)) {
                byte[] buf = new byte[64 * 1024];
                for (int n; (n = in.read(buf)) > 0; ) out.write(buf, 0, n);
            }
            return;
        }
        for (String e : entries) {
            if (path.isEmpty() && !(e.equals("Textures") || e.equals("Sounds") || e.equals("Fonts")))
                continue;
            copyAssets(am, path.isEmpty() ? e : path + "/" + e, new File(to, e));
        }
    }
}
