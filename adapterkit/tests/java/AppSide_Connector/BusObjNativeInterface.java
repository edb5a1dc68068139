package AppSide_Connector;

/** Stand-in of the connector framework's native interface: the native methods of the adapter kit. */
public class BusObjNativeInterface {
    public native int n_init(String version, String connectorLibraryPath);
    public native int n_terminate();
    public native int n_poll();
    public native int n_DoVerbFor(StringBucket bucket, boolean transaction, QvCommon.ReturnStatusDescriptor status);
    public native void n_gotBusObjSpec(String specRecord);
    public native int n_SubscribeTo(String name, String verb, int perf);
    public native boolean n_isSubscribed(String name, String verb);
    public native int n_CancelSub(String name, String other, String verb);
    public native int n_UpdateSubscription(String name, String verb, String unused, int perf);
    public native void n_setTraceLevel(int level);
    public native String n_getVersion();
    public native void n_suspend();
    public native void n_resume();
    public native String n_AKTVersion();
    public native String n_CJNIVersion();
    public native String n_getPerfMonitors();
}
