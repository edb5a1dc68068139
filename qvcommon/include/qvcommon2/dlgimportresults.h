// The results of an import: CDlgImportResults lists the objects of a batch in
// a grid and lets the user choose, row by row, what to do with each (one of
// four actions whose texts the caller gives), type a new name where the
// action needs one, or apply one of the last two actions to every row; it
// refuses names that are not valid for their kind, names that already exist,
// and two rows of one kind under the same new name. CDlgLoadResults is its
// simpler sibling: one value per business object from a drop-down list.
#pragma once

#include <qvcommon2/qvcommon2_export.h>

#include <afx/cbutton.h>
#include <afx/cdialog.h>
#include <afx/cedit.h>
#include <afx/cptrarray.h>
#include <afx/cstatic.h>
#include <afx/cstringarray.h>
#include <afx/cstringlist.h>
#include <afx/ctypedptrarray.h>
#include <utils/ztgrid.h>

namespace srvlink2 {
class CRZObj;
}
class CDlgImportResults;
class CDlgLoadResults;

// One object of an import batch.
struct QVCOMMON2_EXPORT Entity {
    Entity(const CString& strName, const CString& strType, int nAction, srvlink2::CRZObj* pObj)
        : m_strName(strName),
          m_strType(strType),
          m_nAction(nAction),
          m_pObj(pObj)
    {}
    CString m_strName;        // the name to import under; starts as the object's name
    CString m_strType;        // the type's display name ("Business Object", "Map"...)
    int m_nAction;            // the chosen action's index
    srvlink2::CRZObj* m_pObj; // the object's repository object
};

// One business object of a load and the values offered for it.
struct QVCOMMON2_EXPORT SetEntity {
    SetEntity(const CString& strName, const CString& strValue) : m_strName(strName), m_strValue(strValue) {}
    void SetValue(const CString& strName, const CString& strValue)
    {
        m_strName = strName;
        m_strValue = strValue;
    }
    CString m_strName;
    CString m_strValue;      // the chosen value
    CStringArray m_aChoices; // the values offered, filled by the caller
};

class QVCOMMON2_EXPORT CGridImportResults : public ZTGrid {
public:
    explicit CGridImportResults(CDlgImportResults* pDlg = nullptr) : m_pDlg(pDlg) {}
    // One cell read-only, emptied and light grey; or writable on white.
    void SetColReadOnly(ROWCOL nRow, ROWCOL nCol);
    void SetColWrite(ROWCOL nRow, ROWCOL nCol);
    void OnModifyCell(ROWCOL nRow, ROWCOL nCol) override;

private:
    CDlgImportResults* m_pDlg;
};

class QVCOMMON2_EXPORT CGridLoadResults : public ZTGrid {
public:
    void SetColReadOnly(ROWCOL nRow, ROWCOL nCol);
    void SetColWrite(ROWCOL nRow, ROWCOL nCol);
    // The text of the selected line of a drop-down cell.
    CString GetValueOfRowCol(ROWCOL nRow, ROWCOL nCol);
    void OnModifyCell(ROWCOL, ROWCOL) override {}
};

class QVCOMMON2_EXPORT CDlgImportResults : public CDialog {
public:
#if SUITE_EARLIER_GENERATION
    // The earlier dialog has two fixed sets of four actions, chosen by the
    // mode (1, the default, or 0).
    explicit CDlgImportResults(CWnd* pParent = nullptr, int nMode = 1);
    // The action the apply-to-all radio nRadio (0 or 1) sets in this mode.
    int TargetAction(int nRadio) const;
#else
    // The four action texts in order; the last two also label the apply-to-all buttons.
    CDlgImportResults(const CString* pActionTexts, int nActionCount, CWnd* pParent = nullptr,
                      BOOL bEnableCancel = TRUE);
#endif
    ~CDlgImportResults() override;

    INT_PTR DoModal() override;
    // The first entry from pStart (else the head) equal to the name, letter case aside; null when none.
    static POSITION FindName(const CStringList& list, const CString& name, POSITION pStart = nullptr);

    CStatic m_label;
    CButton m_btnCancel;
    CEdit m_editFind;
    CButton m_btnUp;
    CButton m_btnDown;
    CString m_strFind;
    CGridImportResults m_grid;
#if SUITE_EARLIER_GENERATION
    int m_nMode;
#else
    BOOL m_bEnableCancel;
#endif
    BOOL m_bOwnObjects = FALSE;
    int m_nApplyAll = -1;
    CTypedPtrArray<CPtrArray, Entity*> m_aEntities;
    CStringList* m_pBONames = nullptr;
    CStringList m_lstTemplates;
    CStringList m_lstCollaborations;
    CStringList m_lstConnectors;
    CStringList m_lstMaps;
    CStringList m_lstRelationships;
    CStringArray m_aActionTexts;

    // Called by the grid after the user changed a cell.
    void OnCellModified(ROWCOL nRow, ROWCOL nCol);

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
    void SetRowStyles();
    CString NameOfRow(ROWCOL nRow) const;
    // The message box for a refused row; always false.
    bool Refuse(UINT nID, const CString& arg);

    afx_msg void OnApplyAllClicked();
    afx_msg LRESULT OnApplyAll(WPARAM, LPARAM);
    afx_msg void OnChangeFind();
    afx_msg void OnFindUp();
    afx_msg void OnFindDown();
    afx_msg void OnSize(UINT nType, int cx, int cy);
    DECLARE_MESSAGE_MAP()
};

class QVCOMMON2_EXPORT CDlgLoadResults : public CDialog {
public:
    explicit CDlgLoadResults(CWnd* pParent = nullptr);

    INT_PTR DoModal() override;
    static POSITION FindName(const CStringList& list, const CString& name, POSITION pStart = nullptr);

    CStatic m_label;
    CButton m_btnCancel;
    CEdit m_editFind;
    CButton m_btnUp;
    CButton m_btnDown;
    CString m_strFind;
    CGridLoadResults m_grid;
    CTypedPtrArray<CPtrArray, SetEntity*> m_aEntities;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void OnOK() override;
    void SetRowStyles();
    CString NameOfRow(ROWCOL nRow) const;

    afx_msg void OnChangeFind();
    afx_msg void OnFindUp();
    afx_msg void OnFindDown();
    afx_msg void OnSize(UINT nType, int cx, int cy);
    DECLARE_MESSAGE_MAP()
};
