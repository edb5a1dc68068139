package com.veltrane.ptools.qtools.dataloom.objects;

import java.io.Serializable;

/** One attribute of a business object definition. */
public class ZTBusObjAttribute implements Serializable {
    private static final long serialVersionUID = 1L;
    public int m_intPos = -1;
    public String m_strName;
    public String m_strDefaultValue;
    public String m_strType;
    public String m_strTypeVersion;
    public String m_strMaxLength;
    public String m_strAppInfo;
    public String m_strCardinality;
    public String m_strRel;
    public String m_strComments;
    public boolean m_isKey;
    public boolean m_isForeignKey;
    public boolean m_isRequired;
    public boolean m_isSimpleType;
}
