// The browser of projects and their business object definitions in the
// system bar, on the suite's system browser: CBoBrowser (the local project
// when no console is connected, the console's projects when one is; Enter
// opens the selected definitions), CBoProject (refresh from the console or
// the local cache, new, import, export all) and CBoEntity (open, save, save
// as, export, delete with its dependants). The definition behind an entity
// is fetched from the project's data manager by name whenever it is needed.
#pragma once

#include <bowrightapp/bowrightapp_export.h>

#include <qvcommon2/csysbrowser.h>

#include <afx/cdialog.h>
#include <afx/cstring.h>
#include <afx/cstringarray.h>

namespace srvlink2 {
class CDataManager;
class CRZBusObjDef;
} // namespace srvlink2

namespace bowright {

class CBoProject;

class BOWRIGHTAPP_EXPORT CBoBrowser : public CSysBrowser {
public:
    CBoBrowser();
    ~CBoBrowser() override;

    void CreateLocalProject() override;
    void OnBatchComplete(UINT nID, UINT nCode) override;
    // Only while connected to the console: projects it no longer lists go,
    // new ones come, then every project refreshes.
    void RefreshAll() override;
    // The local project (when not connected), else null.
    CBoProject* GetLocalProject() const;

protected:
    afx_msg void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
    afx_msg void OnRightClick(NMHDR* pNMHDR, LRESULT* pResult);
    DECLARE_MESSAGE_MAP()
};

class BOWRIGHTAPP_EXPORT CBoProject : public CSysProject {
public:
    CBoProject(CSysBrowser* pBrowser, const CString& strName);
    ~CBoProject() override;

    void Refresh() override;
    void NewEntity() override;
    void Import() override;
    bool ExportAll() override;

    srvlink2::CDataManager* GetDataManager() const { return m_pManager; }

private:
    srvlink2::CDataManager* m_pManager = nullptr;
};

class BOWRIGHTAPP_EXPORT CBoEntity : public CSysEntity {
public:
    CBoEntity(CSysProject* pProject, const CString& strName);
    ~CBoEntity() override;

    // The definition behind the entity (fetched when missing).
    srvlink2::CRZBusObjDef* GetDefinition() const;

    void OnUpdateSave(CCmdUI* pCmdUI) override;
    void Open() override;
    bool Save() override;
    void SaveAs() override;
    bool Export() override;
    // The confirmation (low half of m_nBatch) and the dependants' answer
    // (high half) travel along the selection; Yes to all in either is
    // asked no more, Cancel in the confirmation skips the rest.
    bool Delete() override;

private:
    srvlink2::CDataManager* m_pManager = nullptr;
};

// The dialog that asks to delete a definition with the definitions that use
// it: their names in a grid under a details link that opens and closes it
// (as it was last left in the process); Yes, Yes to all, Cancel.
class BOWRIGHTAPP_EXPORT CConfirmBODeletionDlg : public CDialog {
public:
    static constexpr int kCollapsedHeight = 145;
    static constexpr int kExpandedHeight = 466;
    static constexpr int kWidth = 466;

    CConfirmBODeletionDlg(const CString& strName, const CStringArray& dependants, CWnd* pParent = nullptr);
    ~CConfirmBODeletionDlg() override;

    // Whether the details are shown (one state for the whole process).
    static bool AreDetailsShown();
    static void ResetDetailsState();
    bool IsExpanded() const { return m_bExpanded; }

protected:
    BOOL OnInitDialog() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void OnOK() override;

private:
    void ToggleDetails();

    CString m_strName;
    CStringArray m_dependants;
    bool m_bExpanded = true;
};

} // namespace bowright
