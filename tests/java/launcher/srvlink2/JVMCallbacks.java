package srvlink2;

/** The tool's answers to Java code run by its in-process launcher (natives bound by the tool). */
public final class JVMCallbacks {
    public static native void uiMessage(long kind, String text);
    public static native String askUser(String question);
    public static native long abortJVM(long code);
    public static native int isUI();

    private JVMCallbacks() {}
}
