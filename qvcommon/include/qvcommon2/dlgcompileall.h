// Choosing the objects to compile at once: a tree of the console's projects
// with the objects of one type under each, every one with a check box. After
// IDOK the caller reads one CCompileArray per project that has ticked objects.
#pragma once

#include <qvcommon2/qvcommon2_export.h>

#include <afx/cdialog.h>
#include <afx/cptrarray.h>
#include <afx/cstringarray.h>
#include <afx/ctreectrl.h>
#include <srvlink/qvobjtype.h>

// The ticked objects of one project, in tree order.
class QVCOMMON2_EXPORT CCompileArray {
public:
    virtual ~CCompileArray() = default;
    CString m_strProject;
    CStringArray m_aNames;
};

// The tree: a click on an item with children gives its children and
// grandchildren the opposite of the item's check state at the click.
class QVCOMMON2_EXPORT CTreeCompileAll : public CTreeCtrl {
protected:
    afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
    DECLARE_MESSAGE_MAP()
};

class QVCOMMON2_EXPORT CDlgCompileAll : public CDialog {
public:
    explicit CDlgCompileAll(_E_QvObjType eType, CWnd* pParent = nullptr);
    ~CDlgCompileAll() override;

    INT_PTR DoModal() override;
    void Populate();
    void PopulateCompileArray();

    CTreeCompileAll m_tree;
    CPtrArray m_aCompile; // CCompileArray pointers, owned
    _E_QvObjType m_objType;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void OnOK() override;
    void ClearCompileArray();
    // The ticked objects (third level of the tree).
    int CountTicked() const;
};
