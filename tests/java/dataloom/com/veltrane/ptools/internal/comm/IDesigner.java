package com.veltrane.ptools.internal.comm;

import java.rmi.Remote;
import java.rmi.RemoteException;

/** A tool as the console calls it back. */
public interface IDesigner extends Remote {
    String ping(String cookie) throws RemoteException;
    String getName() throws RemoteException;
    void inform(String message) throws RemoteException;
    void informObjectModified(String by, String project, String object, int type) throws RemoteException;
    void informObjectAdded(String by, String project, String object, int type) throws RemoteException;
    void informObjectDeleted(String by, String project, String object, int type) throws RemoteException;
}
