// CMapProperties: the map-wide settings of a map.
#pragma once

#include <utilscore/utilscore_export.h>
// The earlier generation has no configuration state and no mapping direction.
#if !SUITE_EARLIER_GENERATION
#include <utils/emapdirection.h>
#endif

#include <afx/cstring.h>

class UTILSCORE_EXPORT CMapProperties {
public:
    CMapProperties();
    CMapProperties(const CMapProperties& other);
    CMapProperties& operator=(const CMapProperties& other);
    virtual ~CMapProperties();

    int m_nTraceLevel = 0;
    int m_nOwnerType = 0;
    bool m_bIsFrozen = false;
    bool m_bIsCompiled = false;
    bool m_bImplicitDBTransactionBracketing = true;
    CString m_strName;
    CString m_strVersion;
    CString m_strDescription;
    CString m_strCreationDate;
    CString m_strLastModified;
    CString m_strClassPath;
    CString m_strParentName;
    CString m_strParentVersion;
#if !SUITE_EARLIER_GENERATION
    CString m_strConfigurationState;
    EMapDirection m_eMapDirection;
#endif
    int m_nDataValidationLevel = 0;
    int m_nEntityPoolSize = 100;
    bool m_bFailOnInvalidData = false;
    bool m_bInstanceReuse = false;
    CString m_strImports;
    CString m_strDeclarations; // first declaration section of the server diagram
};
