package com.veltrane.ptools.internal.comm;

/** The tool's side of the callbacks: every method is native, bound by the tool's bridge. */
public class DesignerImpl implements IDesigner {
    public native String ping(String cookie);
    public native String getName();
    public native void inform(String message);
    public native void informObjectModified(String by, String project, String object, int type);
    public native void informObjectAdded(String by, String project, String object, int type);
    public native void informObjectDeleted(String by, String project, String object, int type);
}
