// CDlgMultiAttr: chooses several source attributes of one operation at
// once. The map's variables are a tree with tick boxes; a variable expands
// into its verb and its attributes, business-object attributes expand in
// turn. The ticked entries, in the order they were ticked, become the
// operation's sources on OK.
#pragma once

#include <mapwrighttables/mapwrighttables_export.h>

#include <suitetreegrid/ctreecombo.h>

#include <afx/cbutton.h>
#include <afx/cdialog.h>
#include <afx/cimagelist.h>

#include <utils/ztstringarray.h>

class COperationBase;

namespace mapwright {

class CDlgMultiAttr;

// The dialog's tree: its clicks tick and untick.
class MAPWRIGHTTABLES_EXPORT CMultiAttrTree : public CTreeComboCtrl {
public:
    CDlgMultiAttr* m_pDialog = nullptr;

protected:
    afx_msg void OnClickTick(NMHDR* pNMHDR, LRESULT* pResult);
    DECLARE_MESSAGE_MAP()
};

class MAPWRIGHTTABLES_EXPORT CDlgMultiAttr : public CDialog {
public:
    // The operation stays the caller's; it must not be null.
    CDlgMultiAttr(COperationBase* pOperation, CWnd* pParent);
    ~CDlgMultiAttr() override;

    INT_PTR DoModal() override;
    BOOL OnInitDialog() override;
    void OnOK() override;

    // Ticks or unticks the item (root items too), keeping the selection list.
    void ToggleItem(HTREEITEM hItem);
    bool IsItemTicked(HTREEITEM hItem) const;
    // Adds the children of an item that has none yet.
    void ExpandItem(HTREEITEM hItem);
    // The first item whose label begins with the text (any case), forward
    // from the item after hFrom (the first item when null) or backward from
    // the item before it; null when none matches. It becomes the selection.
    HTREEITEM FindItem(const CString& strText, HTREEITEM hFrom, bool bForward);
    // The identifier of an item: its path, with the verb mark for the verb.
    CString GetItemId(HTREEITEM hItem) const;

    CButton m_findPrevButton;
    CButton m_findNextButton;
    CMultiAttrTree m_tree;
    CImageList m_checkImages;
    COperationBase* m_pOperation;
    CZTStringArray m_selection;

protected:
    afx_msg void OnItemExpanding(NMHDR* pNMHDR, LRESULT* pResult);
    afx_msg void OnFindTextChanged();
    afx_msg void OnFindPrev();
    afx_msg void OnFindNext();
    DECLARE_MESSAGE_MAP()

private:
    HTREEITEM InsertEntry(HTREEITEM hParent, const CString& strLabel, const CString& strText1, const CString& strText2,
                          DWORD_PTR nData, bool bExpandable, int nImage);
    void SetTicked(HTREEITEM hItem, bool bTicked);
    CString FindText() const;
};

} // namespace mapwright
