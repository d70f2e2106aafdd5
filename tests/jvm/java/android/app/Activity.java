package android.app;

import java.util.ArrayList;
import java.util.List;

/** Just enough of Android's activity: a class loader and an interface thread. */
public class Activity {
    private static final List<Thread> uiTasks = new ArrayList<>();
    private final String name;

    public Activity(String name) {
        this.name = name;
    }

    public ClassLoader getClassLoader() {
        return getClass().getClassLoader();
    }

    /** Runs the task on a thread of its own, named "ui", as the phone does on its UI thread. */
    public void runOnUiThread(Runnable task) {
        fennick.jvmtest.Recorder.call("Activity", "runOnUiThread", task.getClass().getName());
        Thread t = new Thread(task, "ui");
        synchronized (uiTasks) {
            uiTasks.add(t);
        }
        t.start();
    }

    /** Waits for every task handed to runOnUiThread. */
    public static void awaitUi() throws InterruptedException {
        List<Thread> all;
        synchronized (uiTasks) {
            all = new ArrayList<>(uiTasks);
            uiTasks.clear();
        }
        for (Thread t : all) t.join();
    }

    @Override
    public String toString() {
        return name;
    }
}
