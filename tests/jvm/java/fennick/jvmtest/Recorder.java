package fennick.jvmtest;

import com.fennick.solitaire.SolitaireActivity;
import java.lang.ref.WeakReference;
import java.nio.charset.StandardCharsets;
import java.util.ArrayList;
import java.util.HashMap;
import java.util.HashSet;
import java.util.List;
import java.util.Map;
import java.util.Set;

/**
 * What the stand-ins of the app's Android side were asked, and what they answer. Every text
 * that crosses the bridge is tracked weakly, so a test can count those that the native side
 * still holds.
 */
public final class Recorder {
    private static final List<String> calls = new ArrayList<>();
    private static final Map<String, String> answers = new HashMap<>();
    private static final Set<String> throwing = new HashSet<>();
    private static final List<WeakReference<Object>> tracked = new ArrayList<>();
    private static boolean quiet;

    private Recorder() {}

    public static synchronized void reset() {
        calls.clear();
        answers.clear();
        throwing.clear();
        tracked.clear();
        quiet = false;
    }

    /** The answer as UTF-8 bytes, decoded by Java itself rather than by the bridge. */
    public static synchronized void answer(String method, byte[] utf8) {
        answers.put(method, new String(utf8, StandardCharsets.UTF_8));
    }

    public static synchronized void fail(String method) {
        throwing.add(method);
    }

    public static synchronized void setQuiet(boolean q) {
        quiet = q;
    }

    public static void setActivity(String name) {
        SolitaireActivity.currentActivity = name == null ? null : new SolitaireActivity(name);
    }

    /** Records "Class.method(type value, ...)"; throws when the test asked it to. */
    public static synchronized void call(String who, String method, Object... args) {
        StringBuilder line = new StringBuilder(who).append('.').append(method).append('(');
        for (int i = 0; i < args.length; ++i) {
            Object a = args[i];
            if (i > 0) line.append(", ");
            line.append(typeName(a)).append(' ').append(a);
            if (a instanceof String) tracked.add(new WeakReference<>(a));
        }
        line.append(')');
        String thread = Thread.currentThread().getName();
        if (!thread.equals("main")) line.append(" on ").append(thread);
        if (!quiet) calls.add(line.toString());
        if (throwing.contains(method)) throw new IllegalStateException(method + " refused");
    }

    /** A fresh copy of the answer, tracked; null when the test set none. */
    public static synchronized String text(String method) {
        String a = answers.get(method);
        if (a == null) return null;
        String fresh = new String(a);
        tracked.add(new WeakReference<>(fresh));
        return fresh;
    }

    /** The calls so far as UTF-8 lines, encoded by Java itself; then forgets them. */
    public static synchronized byte[] drain() {
        String all = String.join("\n", calls);
        calls.clear();
        return all.getBytes(StandardCharsets.UTF_8);
    }

    /** Texts that crossed the bridge and are still reachable after collecting garbage. */
    public static int liveTracked() throws InterruptedException {
        for (int i = 0; i < 5; ++i) {
            System.gc();
            Thread.sleep(20);
        }
        synchronized (Recorder.class) {
            int live = 0;
            for (WeakReference<Object> r : tracked)
                if (r.get() != null) ++live;
            return live;
        }
    }

    public static synchronized int trackedCount() {
        return tracked.size();
    }

    private static String typeName(Object a) {
        if (a instanceof Integer) return "int";
        if (a instanceof Long) return "long";
        if (a instanceof Boolean) return "boolean";
        if (a instanceof String) return "String";
        if (a instanceof android.app.Activity) return "Activity";
        return a == null ? "null" : a.getClass().getName();
    }
}
