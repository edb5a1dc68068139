// Views that are a control: CCtrlView makes the view's window of a control
// class, and CEditView (a multi-line edit), CTreeView and CListView hand out
// the control through GetEditCtrl, GetTreeCtrl and GetListCtrl. The control's
// notifications go to the frame and come back reflected (ON_NOTIFY_REFLECT,
// ON_CONTROL_REFLECT in the view's message map).
#pragma once

#include <afx/cedit.h>
#include <afx/clistctrl.h>
#include <afx/ctreectrl.h>
#include <afx/cview.h>

#include <vector>

class CArchive;

class PLATFORMUI_EXPORT CCtrlView : public CView {
    DECLARE_DYNAMIC(CCtrlView)
public:
    CCtrlView(LPCTSTR lpszClass, DWORD dwStyle);
    BOOL PreCreateWindow(CREATESTRUCT& cs) override;

    CString m_strClass;
    DWORD m_dwDefaultStyle;

protected:
    // The control paints itself.
    void OnDraw(CDC* pDC) override;
    afx_msg void OnPaint();
    DECLARE_MESSAGE_MAP()
};

class PLATFORMUI_EXPORT CEditView : public CCtrlView {
    DECLARE_DYNCREATE(CEditView)
public:
    CEditView();
    CEdit& GetEditCtrl() const;
    // Selects the next (or previous) occurrence, going round the end once;
    // FALSE when there is none.
    BOOL FindText(LPCTSTR lpszFind, BOOL bNext = TRUE, BOOL bCase = TRUE);
    // The text as the archive's bytes, nothing around it.
    void SerializeRaw(CArchive& ar);
    void Serialize(CArchive& ar) override;

    // Printing: the text in lines, as many pages as it takes.
    void OnBeginPrinting(CDC* pDC, CPrintInfo* pInfo) override;
    void OnPrint(CDC* pDC, CPrintInfo* pInfo) override;
    void OnEndPrinting(CDC* pDC, CPrintInfo* pInfo) override;

protected:
    void PreSubclassWindow() override;

private:
    mutable CEdit m_edit;
    std::vector<CString> m_printLines;
    int m_linesPerPage = 1;
};

class PLATFORMUI_EXPORT CTreeView : public CCtrlView {
    DECLARE_DYNCREATE(CTreeView)
public:
    CTreeView();
    CTreeCtrl& GetTreeCtrl() const;

protected:
    void PreSubclassWindow() override;

private:
    mutable CTreeCtrl m_tree;
};

class PLATFORMUI_EXPORT CListView : public CCtrlView {
    DECLARE_DYNCREATE(CListView)
public:
    CListView();
    CListCtrl& GetListCtrl() const;

protected:
    void PreSubclassWindow() override;

private:
    mutable CListCtrl m_list;
};
