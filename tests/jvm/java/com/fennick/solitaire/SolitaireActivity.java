package com.fennick.solitaire;

import android.app.Activity;
import fennick.jvmtest.Recorder;

/** The game's activity; the bridge reads the current one from currentActivity. */
public class SolitaireActivity extends Activity {
    public static Activity currentActivity;

    public SolitaireActivity(String name) {
        super(name);
    }

    public String title() {
        Recorder.call("SolitaireActivity", "title");
        return Recorder.text("title");
    }
}
