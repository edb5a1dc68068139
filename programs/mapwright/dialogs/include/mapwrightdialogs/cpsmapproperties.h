// The map properties sheet: the general page (the map's settings, imports
// and declarations) and the business objects page (each variable's type,
// name and index). Both pages write into the document when the sheet is
// closed with OK; Cancel changes nothing.
#pragma once

#include <mapwrightdialogs/mapwrightdialogs_export.h>

#include <afx/ccombobox.h>
#include <afx/clistctrl.h>
#include <afx/cpropertysheet.h>
#include <afx/cspinbuttonctrl.h>
#include <afx/cstring.h>

#include <vector>

namespace mapwright {

class MAPWRIGHTDIALOGS_EXPORT CPPGeneralProp : public CPropertyPage {
    DECLARE_DYNCREATE(CPPGeneralProp)
public:
    CPPGeneralProp();
    BOOL OnInitDialog() override;
    void OnOK() override;

    // The text with the expression in place of the selection [nStart,
    // nEnd) (at 0 when nStart is -1); nCaret becomes the position after it.
    static CString SpliceExpression(const CString& strText, int nStart, int nEnd, const CString& strExpression,
                                    int& nCaret);

    CComboBox m_direction;
    CString m_strDeclarations;
    CString m_strImports;
    CSpinButtonCtrl m_validationSpin;
    CSpinButtonCtrl m_traceSpin;
    int m_nTraceLevel = 0;
    int m_nValidationLevel = 0;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    afx_msg void OnImportsBuilder();
    afx_msg void OnDeclarationsBuilder();
    // Runs the expression builder and puts its expression into the edit.
    void InsertExpression(int nEditId);
    DECLARE_MESSAGE_MAP()
};

// The pending change of one variable.
struct BusObjProp {
    int m_nPosition = -1; // in the document's variable array
    CString m_strBOType;
    CString m_strVarName;
    int m_nIndex = 0;
};

class MAPWRIGHTDIALOGS_EXPORT CPPBusObjProp : public CPropertyPage {
    DECLARE_DYNCREATE(CPPBusObjProp)
public:
    CPPBusObjProp();
    BOOL OnInitDialog() override;
    void OnOK() override;
    // The pending record of the variable at that position, made from the edits when there is none.
    BusObjProp& GetRecord(int nPosition);
    // Stores the edits into the pending record of the shown variable.
    void StoreEdits();

    bool m_bChanged = false;
    CString m_strSelectVar;
    CListCtrl m_list;
    CSpinButtonCtrl m_indexSpin;
    std::vector<BusObjProp> m_records;
    int m_nCurrent = -1;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    afx_msg void OnItemChanged(NMHDR* pNMHDR, LRESULT* pResult);
    afx_msg void OnChooseType();
    BusObjProp* FindRecord(int nPosition);
    // Shows the variable at that position of the document's array in the edits.
    void ShowFields(int nPosition);
    DECLARE_MESSAGE_MAP()
};

class MAPWRIGHTDIALOGS_EXPORT CPSMapProperties : public CPropertySheet {
public:
    // With the business objects page when asked; a named variable makes
    // that page the active one and is preselected.
    CPSMapProperties(CWnd* pParent, bool bWithBusObjPage, const CString& strVarName);
    INT_PTR DoModal() override;

    CPPGeneralProp m_generalPage;
    CPPBusObjProp m_busObjPage;
};

} // namespace mapwright
