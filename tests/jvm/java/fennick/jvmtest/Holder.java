package fennick.jvmtest;

/** An object in a static field, for the generic calls; and a field left null. */
public final class Holder {
    public static Holder shared = new Holder();
    public static Holder empty;
    public static int number = 3;

    public void run(int times) {
        Recorder.call("Holder", "run", times);
    }

    public String name() {
        Recorder.call("Holder", "name");
        return Recorder.text("name");
    }

    public int count() {
        Recorder.call("Holder", "count");
        return 41;
    }

    public static int total(int a, long b) {
        Recorder.call("Holder", "total", a, b);
        return a + (int) b;
    }
}
