package com.veltrane.ptools.qtools.dataloom;

/** The console's object type codes. */
public final class ZTConstants {
    public static final int MAP_TYPE = 1;
    public static final int TEMPLATE_TYPE = 2;
    public static final int BUSOBJ_TYPE = 3;
    public static final int CONNECTOR_TYPE = 4;
    public static final int RELATIONSHIP_TYPE = 5;
    public static final int DYNAMICRELATIONSHIP_TYPE = 6;
    public static final int STATICRELATIONSHIP_TYPE = 7;
    public static final int GLOBALRELATIONSHIP_TYPE = 8;

    private ZTConstants() {}
}
