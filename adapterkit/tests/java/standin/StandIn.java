package standin;

import AppSide_Connector.BusObjNativeInterface;
import AppSide_Connector.StringBucket;
import QvCommon.ReturnStatusDescriptor;

/**
 * Drives the adapter kit's native methods the way the connector framework
 * does. Arguments: the connector library, one built with a refused
 * framework version, and one without a version of its own. Prints "ALL OK"
 * and exits 0 when every check passed.
 */
public final class StandIn {
    private static int failures = 0;

    private static void check(boolean ok, String what) {
        if (!ok) {
            failures++;
            System.out.println("FAILED: " + what);
        }
    }

    /** One field of the string form: UTF-16 length, 0x03, the text. */
    private static String f(String... texts) {
        StringBuilder out = new StringBuilder();
        for (String t : texts) {
            out.append(t.length()).append('\u0003').append(t);
        }
        return out.toString();
    }

    private static String attr(String name, String type, boolean key) {
        return f(name, type, key ? "true" : "false", "false", "false", "\u0005", "40", "\u0005", "0.0.0", "1",
                 "null", "true", "\u0005");
    }

    private static String order(String verb, String customer) {
        return f("BusinessObject", "4.2.0.0", "JOrder", "1.0.0", "false", verb, "en_US", "3", "J-1", customer,
                 "Gr\u00fc\u00dfe \ud834\udd1e");
    }

    public static void main(String[] args) {
        System.loadLibrary("Adapterkit");
        System.loadLibrary("AkTestConnector");
        String connector = args[0];
        String refused = args[1];
        String noVersion = args[2];
        BusObjNativeInterface ni = new BusObjNativeInterface();

        check(ni.n_init("4.0.0", connector) == -1, "n_init with framework version 4.0.0");
        check(ni.n_init("4.1.0", refused) == -1, "n_init with a connector built for 3.0.0");
        check(ni.n_init("4.1.0", noVersion) == -1, "n_init with a connector without a version");
        check(ni.n_init("4.1.0", connector) == 0, "n_init accepted");

        check("4.1.0".equals(ni.n_AKTVersion()), "n_AKTVersion");
        check("4.1.1.0".equals(ni.n_CJNIVersion()), "n_CJNIVersion");
        check("1.2.3-test".equals(ni.n_getVersion()), "n_getVersion");
        check(ni.n_poll() == 7, "n_poll");

        String spec = f("BusObjSpec", "4.2.0.0", "JOrder", "1.0.0", "\u0005", "3", "3")
                + attr("OrderId", "String", true) + attr("Customer", "String", false)
                + attr("Note", "LongText", false)
                + f("Create", "\u0005", "Update", "\u0005", "Delete", "\u0005");
        ni.n_gotBusObjSpec(spec);

        check(ni.n_SubscribeTo("JOrder", "Create", 0) == 0, "n_SubscribeTo");
        check(ni.n_isSubscribed("JOrder", "Create"), "n_isSubscribed after subscribing");
        check(!ni.n_isSubscribed("NeverSubscribed", "Create"), "n_isSubscribed of a name never subscribed");
        check(ni.n_CancelSub("JOrder", null, "Update") == -1, "n_CancelSub of a verb not subscribed");
        check(ni.n_UpdateSubscription("JOrder", "Update", null, 3) == 0, "n_UpdateSubscription");
        check(ni.n_isSubscribed("JOrder", "Update"), "n_isSubscribed after the update");
        check(ni.n_SubscribeTo("JAll", null, 0) == 0 && ni.n_isSubscribed("JAll", "Anything"), "null verb");

        // A verb that changes the object: the bucket holds the object's record afterwards.
        StringBucket created = new StringBucket(order("Create", "QvIgnore"));
        ReturnStatusDescriptor status = new ReturnStatusDescriptor();
        check(ni.n_DoVerbFor(created, false, status) == 1, "n_DoVerbFor Create result");
        check(created.content.equals(order("Create", "ACME \u20ac")), "record written back: " + created.content);
        check(status.errorString == null, "no error for Create");

        // A verb without changes leaves the bucket as it was.
        String updateText = order("Update", "QvBlank");
        StringBucket updated = new StringBucket(updateText);
        check(ni.n_DoVerbFor(updated, false, new ReturnStatusDescriptor()) == 0, "n_DoVerbFor Update result");
        check(updated.content.equals(updateText), "bucket unchanged for result 0");

        // A failing verb: the connector's error reaches the status object.
        StringBucket deleted = new StringBucket(order("Delete", "QvIgnore"));
        ReturnStatusDescriptor failed = new ReturnStatusDescriptor();
        check(ni.n_DoVerbFor(deleted, false, failed) == -1, "n_DoVerbFor Delete result");
        check(failed.errorString != null && failed.errorString.endsWith(": connector refused the delete"),
              "error string: " + failed.errorString);

        // A damaged record: a clean failure, the bucket untouched.
        StringBucket damaged = new StringBucket(order("Create", "QvIgnore").substring(0, 40));
        check(ni.n_DoVerbFor(damaged, false, new ReturnStatusDescriptor()) == -1, "damaged record fails");
        check(ni.n_DoVerbFor(new StringBucket(null), false, new ReturnStatusDescriptor()) == -1, "null content");

        // Several framework threads at once.
        final int[] threadFailures = new int[1];
        Thread[] threads = new Thread[4];
        for (int t = 0; t < threads.length; t++) {
            final String name = "JThread" + t;
            threads[t] = new Thread(() -> {
                for (int i = 0; i < 50; i++) {
                    StringBucket bucket = new StringBucket(order("Create", "QvIgnore"));
                    boolean ok = ni.n_DoVerbFor(bucket, false, new ReturnStatusDescriptor()) == 1
                            && bucket.content.equals(order("Create", "ACME \u20ac"))
                            && ni.n_SubscribeTo(name, "Create", i) == 0 && ni.n_isSubscribed(name, "Create");
                    if (!ok) {
                        synchronized (threadFailures) {
                            threadFailures[0]++;
                        }
                    }
                }
            });
            threads[t].start();
        }
        for (Thread thread : threads) {
            try {
                thread.join(60000);
            } catch (InterruptedException e) {
                threadFailures[0]++;
            }
        }
        check(threadFailures[0] == 0, "calls from several threads: " + threadFailures[0] + " failed");

        check(ni.n_getPerfMonitors().startsWith("#~"), "n_getPerfMonitors");
        ni.n_setTraceLevel(5);
        ni.n_suspend();
        ni.n_resume();
        check(ni.n_terminate() == 0, "n_terminate");
        check(ni.n_poll() == -1, "n_poll after terminate");

        if (failures == 0) {
            System.out.println("ALL OK");
        }
        System.exit(failures == 0 ? 0 : 1);
    }
}
