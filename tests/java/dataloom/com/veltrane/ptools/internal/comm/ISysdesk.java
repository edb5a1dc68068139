package com.veltrane.ptools.internal.comm;

import com.veltrane.ptools.qtools.dataloom.objects.ZTBaseObjectLight;
import com.veltrane.ptools.qtools.dataloom.objects.ZTBusObjAttribute;
import com.veltrane.ptools.qtools.dataloom.objects.ZTBusObjVerb;
import java.rmi.Remote;
import java.rmi.RemoteException;

/** The console's remote interface, as the tools' bridge calls it. */
public interface ISysdesk extends Remote {
    String ping(String message) throws RemoteException;

    String[] listProjects() throws RemoteException;
    String[] listBONames(String project) throws RemoteException;
    ZTBaseObjectLight[] listRelationships(String project) throws RemoteException;
    ZTBaseObjectLight[] listCollabTemplates(String project) throws RemoteException;
    ZTBaseObjectLight[] listMaps(String project) throws RemoteException;
    ZTBaseObjectLight[] listConnectors(String project) throws RemoteException;
    String getObjectLocation(String project, String name, int type) throws RemoteException;
    ZTBusObjAttribute[] listAttrs(String project, String bo) throws RemoteException;
    ZTBusObjVerb[] listVerbs(String project, String bo) throws RemoteException;
    String getAppSpecificInfo(String project, String bo) throws RemoteException;
    String compileMap(String project, String map) throws RemoteException;
    String compileCollabTemplate(String project, String template) throws RemoteException;
    boolean isMapCompiled(String project, String map) throws RemoteException;
    boolean deployMap(String project, String map, String server, String user, String password, boolean a,
                      boolean b) throws RemoteException;
    String translateToJava(String text, int kind) throws RemoteException;
    String[] getMapSubDependancy(String project, String map) throws RemoteException;
    String[] getMapSuperDependancy(String project, String map) throws RemoteException;
    String[] getMapNamesByRole(String project, String bo, boolean role) throws RemoteException;
    String[] getMapsWithSignature(String project, String[] sources, String[] destinations) throws RemoteException;
    String[] getAssociatedMaps(String project, String bo, String[] bos) throws RemoteException;
    String getActivityTemplateLocation() throws RemoteException;
    String getActivityPluginPath() throws RemoteException;
    String getCollaborationsInfo(String text) throws RemoteException;
    String saveCreateComponents(String text, int value) throws RemoteException;
    void objectNew(String by, String project, String name, int type) throws RemoteException;
    void objectModified(String by, String project, String name, int type) throws RemoteException;
    void objectDeleted(String by, String project, String name, int type) throws RemoteException;

    /** Registers a tool's notice window (a number) under its name. */
    void addCallbackService(int window, String name) throws RemoteException;
    /** The same, with the tool's designer object through which notices come back. */
    void addCallbackService(int window, String name, IDesigner designer) throws RemoteException;
}
