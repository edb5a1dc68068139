package com.veltrane.ptools.internal.comm;

import java.lang.reflect.InvocationHandler;
import java.lang.reflect.InvocationTargetException;
import java.lang.reflect.Method;
import java.lang.reflect.Proxy;
import java.rmi.registry.LocateRegistry;
import java.rmi.registry.Registry;
import java.rmi.server.UnicastRemoteObject;

/**
 * The console's proxy in the tool's VM: connects to the console over RMI on
 * the loopback address and holds its interface in {@link #sysdesk}. A
 * window registration also hands the console this tool's designer object,
 * through which the console's notices come back.
 */
public final class SysdeskCppProxy {
    public static ISysdesk sysdesk;

    private static IDesigner designerStub;
    private static DesignerImpl designer;

    private SysdeskCppProxy() {}

    public static synchronized void ztConnect(String service, int port) throws Exception {
        if (System.getProperty("java.rmi.server.hostname") == null)
            System.setProperty("java.rmi.server.hostname", "127.0.0.1");
        Registry registry = LocateRegistry.getRegistry("127.0.0.1", port);
        ISysdesk remote = (ISysdesk) registry.lookup(service);
        sysdesk = (ISysdesk) Proxy.newProxyInstance(ISysdesk.class.getClassLoader(),
                                                    new Class<?>[] {ISysdesk.class}, new Forwarder(remote));
    }

    public static String ping(String message) throws Exception {
        ISysdesk console = sysdesk;
        if (console == null)
            throw new IllegalStateException("not connected to the console");
        return console.ping(message);
    }

    public static synchronized void ztListen(String name, int port) throws Exception {
        designer();
    }

    public static synchronized void endListen(String name) throws Exception {
        if (designer != null) {
            UnicastRemoteObject.unexportObject(designer, true);
            designer = null;
            designerStub = null;
        }
    }

    static synchronized IDesigner designer() throws Exception {
        if (designerStub == null) {
            designer = new DesignerImpl();
            designerStub = (IDesigner) UnicastRemoteObject.exportObject(designer, 0, null, new LoopbackSockets());
        }
        return designerStub;
    }

    private static final class Forwarder implements InvocationHandler {
        private final ISysdesk remote;

        Forwarder(ISysdesk remote) {
            this.remote = remote;
        }

        @Override
        public Object invoke(Object proxy, Method method, Object[] args) throws Throwable {
            if (method.getDeclaringClass() == Object.class)
                return method.invoke(this, args);
            if (method.getName().equals("addCallbackService") && args.length == 2) {
                remote.addCallbackService((Integer) args[0], (String) args[1], designer());
                return null;
            }
            try {
                return method.invoke(remote, args);
            } catch (InvocationTargetException e) {
                throw e.getCause();
            }
        }
    }
}
