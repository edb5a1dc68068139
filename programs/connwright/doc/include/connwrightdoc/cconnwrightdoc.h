// CConnwrightDoc: the document of one open connector. It wraps a connector
// configuration document (CRZConnectorXML), titles the window by broker
// kind, name, modified mark and project, keeps the modified state in the
// connector's state bits, and carries the save into a project. Saving to a
// file is the view's. The pages are views of this document in the
// window's tabs.
#pragma once

#include <connwrightdoc/connwrightdoc_export.h>

#include <afx/cdocument.h>
#include <afx/cstring.h>

namespace srvlink2 {
class CRZConnectorXML;
}

namespace connwright {

class CConnwrightPageHost;

class CONNWRIGHTDOC_EXPORT CConnwrightDoc : public CDocument {
    DECLARE_DYNCREATE(CConnwrightDoc)
public:
    // The connector's state bits the document reads.
    static constexpr unsigned long kStateBound = 0x2;
    static constexpr unsigned long kStateModified = 0x8;

    CConnwrightDoc();
    ~CConnwrightDoc() override;

    // Takes the connector (null changes nothing): its name and broker type.
    void Attach(srvlink2::CRZConnectorXML* pConnector);
    srvlink2::CRZConnectorXML* GetConnector() const { return m_pConnector; }
    // Replaces the connector shown without taking ownership rules into
    // account (the save as another project connector swaps them).
    void SetConnector(srvlink2::CRZConnectorXML* pConnector) { m_pConnector = pConnector; }
    const CString& GetName() const { return m_strName; }
    void SetName(const CString& strName) { m_strName = strName; }
    const CString& GetFilePath() const { return m_strFilePath; }
    void SetFilePath(const CString& strPath) { m_strFilePath = strPath; }
    int GetBrokerType() const { return m_nBrokerType; }
    void SetBrokerType(int nBrokerType) { m_nBrokerType = nBrokerType; }

    // "HBX - ", "Tornix - " or "Halvex - ", the title (the name when null),
    // "*" when modified, and " : <project>" for the server broker and the
    // application server when the connector has a project.
    void SetTitle(LPCTSTR lpszTitle) override;
    BOOL IsModified() override;
    void SetModifiedFlag(BOOL bModified = TRUE) override;
    // The frame's close question asks; MFC's own save path is not used.
    BOOL SaveModified() override { return TRUE; }
    BOOL DoSave(LPCTSTR, BOOL = TRUE) override { return FALSE; }
    BOOL DoFileSave() override { return FALSE; }

    // The connector window of the document's first view, or null.
    CConnwrightPageHost* GetPageHost() const;
    // Asks every page of the window to check itself; true when none refused
    // (each is asked, even after a refusal).
    bool ValidatePages();
    // The broker type changed: the window's broker pages follow.
    void RebuildPages();
    bool Rename(const CString& strNewName);
    // Checks and writes the connector into its project (asking for one when
    // it has none); every failure is told.
    bool SaveConnectorToProject(srvlink2::CRZConnectorXML* pOldConnector);
    // Stores every page and writes the connector into the project.
    bool WriteToProject(srvlink2::CRZConnectorXML* pConnector, const CString& strProject,
                        srvlink2::CRZConnectorXML* pOldConnector);

    // Asks each page of the window (only those shown once, when
    // bShownOnly) to store its values; true only when every page asked
    // agreed and at least one was asked.
    bool SavePagesToConnector(bool bShownOnly);

    // Before the connector is written as XML: the file tells the broker kind
    // by "RepositoryDirectory" alone ("<REMOTE>" is the server broker, any
    // other value one of the others, "BrokerType" choosing which). A message
    // broker or application server connector still holding "<REMOTE>" (the
    // server broker's default, kept when an older file or a new connector
    // named no repository folder) gets an empty value, and its "BrokerType"
    // names its kind, so that the file reads back as the kind it was
    // written as.
    static void KeepBrokerKindInFile(srvlink2::CRZConnectorXML* pConnector);

private:
    srvlink2::CRZConnectorXML* m_pConnector = nullptr;
    CString m_strName;
    CString m_strFilePath;
    int m_nBrokerType = 0;
};

} // namespace connwright
