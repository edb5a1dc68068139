// CDlgAddGroup: the "Add to My Collection" dialog, in which the user names
// a new collection of canvas objects, describes it and picks a picture for
// it. OK stays disabled until the name holds a non-blank character; a name
// the session has already is refused with a message.
#pragma once

#include <blockwrighteditor/blockwrighteditor_export.h>

#include <afx/cdialog.h>
#include <afx/clistctrl.h>
#include <afx/cstringarray.h>

namespace blockwright {

class CActivityDoc;

class BLOCKWRIGHTEDITOR_EXPORT CDlgAddGroup : public CDialog {
public:
    static constexpr int MAX_NAME = 80;

    explicit CDlgAddGroup(CWnd* pParent = nullptr);

    // Results after OK: the name as typed, the description and the picture.
    CString m_strName;
    CString m_strDesc;
    int m_nImage = 0;

    // Adds the objects (their ids) of the document as a new collection: the
    // dialog, then the objects written as XML, then the session's store; on
    // success the view's frame hears WM_AE_COLLECTIONADDED (wParam the name,
    // lParam the view's window), which it passes to its Library and Content
    // panes. False when the user cancelled or nothing was stored.
    static bool AddToMyCollection(CWnd* pView, CActivityDoc* pDoc, const CStringArray& ids);

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void OnOK() override;
    afx_msg void OnUpdateName();
    DECLARE_MESSAGE_MAP()

private:
    CListCtrl m_list;
};

} // namespace blockwright
