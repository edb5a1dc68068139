// Opening and saving a design object by project and name: CDlgOpenObj picks a
// project of the console and one or more objects of one type in it;
// CDlgSaveAsObj picks a project and a name, asking before an existing object
// is replaced. The caller sets the optional texts before DoModal and reads
// the choice from the public members after IDOK.
#pragma once

#include <qvcommon2/qvcommon2_export.h>

#include <afx/cbutton.h>
#include <afx/ccombobox.h>
#include <afx/cdialog.h>
#include <afx/cimagelist.h>
#include <afx/clistctrl.h>
#include <afx/cstringarray.h>
#include <afx/cstringlist.h>
#include <srvlink/qvobjtype.h>

class QVCOMMON2_EXPORT CDlgOpenObj : public CDialog {
public:
    explicit CDlgOpenObj(_E_QvObjType eType, CWnd* pParent = nullptr);

    CButton m_btnDown;
    CButton m_btnUp;
    CListCtrl m_listObjects;
    CComboBox m_comboProjects;
    CString m_strProject;
    const char* m_pszCaption = nullptr;
    const char* m_pszColumnTitle = nullptr;
    const char* m_pszOKText = nullptr;
    const char* m_pszDefaultProject = nullptr;
    bool m_bSingleSelect = true;
    CStringArray m_aSelected;
    _E_QvObjType m_objType;
    CImageList m_imageList;
    int m_nLastFound = -1;
    CString m_strFind;

    INT_PTR DoModal() override;
    // Selects and shows the first item from start (downwards: after it, from
    // the top for -1; upwards: before it) that begins with the text, letter
    // case aside; its index, or -1.
    int FindInList(const CString& text, int nStart, bool bDown);

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void OnOK() override;
    CString GetObjTypeName() const;
    void InitImageList();
    void Populate();
    void PopulateObjList(const CString& project);

    afx_msg void OnChangeFind();
    afx_msg void OnButtonDown();
    afx_msg void OnButtonUp();
    afx_msg void OnItemchangedListObj(NMHDR* pNMHDR, LRESULT* pResult);
    afx_msg void OnDblclkListObj(NMHDR* pNMHDR, LRESULT* pResult);
    afx_msg void OnSelendokComboProject();
    DECLARE_MESSAGE_MAP()
};

class QVCOMMON2_EXPORT CDlgSaveAsObj : public CDialog {
public:
    explicit CDlgSaveAsObj(_E_QvObjType eType, CWnd* pParent = nullptr);

    CListCtrl m_listObjects;
    CComboBox m_comboProjects;
    CString m_strName;
    CString m_strProject;
    const char* m_pszCaption = nullptr;
    const char* m_pszColumnTitle = nullptr;
    const char* m_pszOKText = nullptr;
    const char* m_pszInitialName = nullptr;
    const char* m_pszDefaultProject = nullptr;
    _E_QvObjType m_objType;
    CImageList m_imageList;

    INT_PTR DoModal() override;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void OnOK() override;
    CString GetObjTypeName() const;
    void InitImageList();
    void Populate();
    void PopulateObjList(const CString& project);
    void FillObjName();

    afx_msg void OnDblclkListObj(NMHDR* pNMHDR, LRESULT* pResult);
    afx_msg void OnChangeSaveAsName();
    afx_msg void OnItemchangedListObj(NMHDR* pNMHDR, LRESULT* pResult);
    afx_msg void OnSelendokComboProject();
    afx_msg void OnSetfocusListObj(NMHDR* pNMHDR, LRESULT* pResult);
    DECLARE_MESSAGE_MAP()
};
