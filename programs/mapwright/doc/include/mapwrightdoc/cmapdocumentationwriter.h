// CMapDocumentationWriter: the HTML documentation of one map, or of two
// chained maps, as two pages side by side: the map page (the operation
// table and the attributes no operation uses) and the Java code page (one
// entry per operation). The maps are read from their files in a project
// of the console, so what is documented is the stored map. Every value
// written is HTML-escaped and the pages declare UTF-8; a page that cannot
// be written ends the run with both pages closed and false.
#pragma once

#include <mapwrightdoc/cztmapdocument.h>
#include <mapwrightdoc/mapwrightdoc_export.h>

#include <utils/busobj.h>
#include <utils/mapproperties.h>
#include <utils/operation.h>
#include <utils/usermsg.h>

#include <afx/cstring.h>

#include <cstdio>

namespace mapwright {

// One loaded map of a documentation run.
class MAPWRIGHTDOC_EXPORT CDocumentedMap {
public:
    CZTMapDocument m_document;
    CMapProperties m_properties;
    CBusObjs m_busObjs;
    COperations m_operations;
    CUserMsgs m_messages;
    bool m_bShowComments = false;
};

class MAPWRIGHTDOC_EXPORT CMapDocumentationWriter {
public:
    // Contents of a run: the table and the unused attributes, the table
    // alone, the unused attributes alone (other values: heads and feet).
    enum : int { CONTENTS_ALL = 0, CONTENTS_TABLE = 1, CONTENTS_UNMAPPED = 2 };

    // Documents one map; true when both pages were written.
    static bool CreateDocumentation(const CString& strMap, bool bShowComments, const CString& strProject,
                                    const CString& strMapPage, const CString& strJavaPage, int nContents);
    // Documents two chained maps; true when both pages were written.
    static bool CreateChainDocumentation(const CString& strFirstMap, bool bFirstComments, const CString& strSecondMap,
                                         bool bSecondComments, const CString& strProject, const CString& strMapPage,
                                         const CString& strJavaPage, int nContents);
    // The Java code page's path for a map page: "JavaCode" before the file
    // name's extension, or after a file name without one.
    static CString JavaPagePath(const CString& strMapPage);
    // The text with &, <, > and " written as HTML entities.
    static CString Escape(const CString& strText);

    // Makes the project current for the run (the previous one comes back
    // with the destructor).
    explicit CMapDocumentationWriter(const CString& strProject);
    ~CMapDocumentationWriter();
    CMapDocumentationWriter(const CMapDocumentationWriter&) = delete;
    CMapDocumentationWriter& operator=(const CMapDocumentationWriter&) = delete;

    bool LoadMap(int nSlot, const CString& strMap, const CString& strProject);
    bool WriteDocumentation(const CString& strMap, bool bShowComments, const CString& strProject,
                            const CString& strMapPage, const CString& strJavaPage, int nContents);
    bool WriteChainDocumentation(const CString& strFirstMap, bool bFirstComments, const CString& strSecondMap,
                                 bool bSecondComments, const CString& strProject, const CString& strMapPage,
                                 const CString& strJavaPage, int nContents);
    CString GetOperationCode(CDocumentedMap& map, COperationBase* pOperation);
    static CString GetTopLevelPath(const CString& strPath, int& nDepth);

private:
    enum Page { MAP_PAGE, JAVA_PAGE };
    bool OpenPages(const CString& strMapPage, const CString& strJavaPage);
    // Closes both pages; false when a write or the close failed (reported).
    bool ClosePages();
    // One write of markup and values (already escaped) to a page.
    void Put(Page page, const CString& strText);
    void WritePageHeads(const CString& strTitle);
    void WritePageFeet();
    void WriteOperationTable();
    void WriteUnmappedAttributes(int nSlot);
    void WriteChainTable();
    void WriteJavaEntry(CDocumentedMap& map, COperationBase* pOperation, bool bWithMapName, bool bFirstSourceOnly);
    CDocumentedMap& Slot(int nSlot) { return nSlot == 0 ? m_first : m_second; }

    CDocumentedMap m_first;
    CDocumentedMap m_second;
    std::FILE* m_pMapPage = nullptr;
    std::FILE* m_pJavaPage = nullptr;
    CString m_strMapPagePath;
    CString m_strJavaPagePath;
    CString m_strLinkTarget;
    CString m_strRememberedProject;
    bool m_bWriteFailed = false;
    CString m_strFailedPage;
    int m_nFailedErrno = 0;
};

} // namespace mapwright
