package com.tesselkit;

/** A native task handed to Activity.runOnUiThread; its run() calls back into the game. */
public final class NativeTask implements Runnable {
    private final long handle;

    public NativeTask(long handle) {
        this.handle = handle;
    }

    @Override
    public void run() {
        nativeRun(handle);
    }

    // Registered by the game's bridge; runs the task once and frees it.
    private static native void nativeRun(long handle);
}
