package standin.launcher;

import srvlink2.JVMCallbacks;

/** Reports its arguments ("kind:text") back to the tool, or how many there were. */
public final class LauncherProbe {
    private LauncherProbe() {}

    public static void run(String[] args) {
        if (args.length == 0)
            JVMCallbacks.uiMessage(2, "0 arguments, ui " + JVMCallbacks.isUI() + ", abort " + JVMCallbacks.abortJVM(3));
        for (String arg : args) {
            int colon = arg.indexOf(':');
            JVMCallbacks.uiMessage(Long.parseLong(arg.substring(0, colon)), arg.substring(colon + 1));
        }
    }

    public static void fail(String[] args) {
        throw new IllegalStateException("probe failed");
    }
}
