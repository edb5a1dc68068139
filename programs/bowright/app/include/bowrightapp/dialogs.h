// The small dialogs of the frames: the open dialog (the definitions of a
// project, with a find box and the project choice), the name of a new
// definition (with an optional project choice), what depends on a
// definition, and the preferences sheet with its one confirmation setting.
#pragma once

#include <bowrightapp/bowrightapp_export.h>

#include <afx/ccomboboxex.h>
#include <afx/cdialog.h>
#include <afx/cimagelist.h>
#include <afx/clistctrl.h>
#include <afx/cpropertysheet.h>
#include <afx/cstring.h>
#include <afx/cstringarray.h>

#include <memory>

class CProjectBox;

namespace bowright {

// The definitions of a project to open, sorted by name: mode 1 the local
// ones (with the project choice), mode 2 those of files (no project
// choice), any other mode the project's (the project choice while the
// console is connected). Typing in the find box selects the first name
// that begins with the text in any letter case; find next and previous go
// on from the selection and stop at the ends (the name lists' search,
// utils/listsearch.h).
class BOWRIGHTAPP_EXPORT CDlgOpenBO : public CDialog {
public:
    CDlgOpenBO(int nMode, CWnd* pParent);
    ~CDlgOpenBO() override;

    // In: the project shown first; out: the project of the chosen names.
    CString m_strProject;
    // Out: the chosen definitions in list order.
    CStringArray m_aChosen;

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;
    afx_msg void OnFindChanged();
    afx_msg void OnFindNext();
    afx_msg void OnFindPrevious();
    afx_msg void OnProjectChosen();
    afx_msg void OnListDoubleClick(NMHDR* pNMHDR, LRESULT* pResult);
    DECLARE_MESSAGE_MAP()

private:
    void FillProjects();
    void FillList();
    CString FindText();

    int m_nMode;
    CImageList m_images;
    CListCtrl m_list;
    CComboBoxEx m_projects;
};

// The new definition's name (at most 80 characters, checked by the suite's
// name rule and against the project's definitions in any letter case) and
// application information (at most 255).
class BOWRIGHTAPP_EXPORT CDlgBOName : public CDialog {
public:
    CDlgBOName(CWnd* pParent, const CString& strProject, bool bProjectChoice);
    ~CDlgBOName() override;

    CString m_strName;
    CString m_strAppInfo;
    CString m_strProject;

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;

private:
    bool m_bProjectChoice;
    std::unique_ptr<CProjectBox> m_pProjects;
};

// What uses an object: four texts the caller sets before DoModal.
class BOWRIGHTAPP_EXPORT CDlgDependency : public CDialog {
public:
    explicit CDlgDependency(CWnd* pParent = nullptr);
    ~CDlgDependency() override;

    CString m_strMessage;
    CString m_strList;
    CString m_strObject;
    CString m_strLabel;

protected:
    BOOL OnInitDialog() override;
};

class CUserPref;

// The page of the confirmation setting: its check box shows the sheet's flag.
class BOWRIGHTAPP_EXPORT CUserConfirmPP : public CPropertyPage {
public:
    explicit CUserConfirmPP(CUserPref& sheet);
    ~CUserConfirmPP() override;

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;

private:
    CUserPref& m_sheet;
};

// The preferences: DoDelBODef of section "Preferences" of the shared
// "Common" profile, Monitor's "delete without asking" (nothing in Bowright
// reads it; its deletions always ask).
class BOWRIGHTAPP_EXPORT CUserPref : public CPropertySheet {
public:
    static constexpr const char* kProfile = "Common";
    static constexpr const char* kSection = "Preferences";
    static constexpr const char* kValue = "DoDelBODef";

    CUserPref(UINT nCaptionId, CWnd* pParent, UINT nFirstPage);
    ~CUserPref() override;

    void LoadPreferences();
    void SavePreferences();

    int m_nDoDelBODef = 0;

protected:
    BOOL OnInitDialog() override;

private:
    std::unique_ptr<CUserConfirmPP> m_pConfirm;
};

} // namespace bowright
