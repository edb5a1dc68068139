package com.veltrane.ptools.qtools.dataloom.objects;

import java.io.Serializable;

/** One verb of a business object definition. */
public class ZTBusObjVerb implements Serializable {
    private static final long serialVersionUID = 1L;
    public String m_strName;
    public String m_strScenario;
    public String m_strAppInfo;
    public boolean m_bSubscribedEvents;
}
