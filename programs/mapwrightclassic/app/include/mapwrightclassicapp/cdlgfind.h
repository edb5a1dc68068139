// CDlgFind: the modeless find over the attributes of every business object
// window: by text (in names, in mapping code, with or without case) or the
// attributes without code yet. Each result shows its path and whether it
// has code; Go To selects the found attribute's row on the canvas and the
// dialog stays open. Closing it tells its owner (WM_MWC_FINDCLOSED), which
// forgets it, and it deletes itself.
#pragma once

#include <mapwrightclassicapp/mapwrightclassicapp_export.h>

#include <afx/cdialog.h>
#include <afx/clistctrl.h>

namespace mapwrightclassic {

class CMapwrightclassicView;
class CObjMapBODefAttr;

// Sent to the owner when the find dialog closed.
inline constexpr UINT WM_MWC_FINDCLOSED = 0x19B5;

class MAPWRIGHTCLASSICAPP_EXPORT CDlgFind : public CDialog {
public:
    // The canvas it searches and goes to; pOwner hears of its closing.
    CDlgFind(CMapwrightclassicView& canvas, CWnd* pOwner);

    // Creates the window (modeless, the owner its parent).
    BOOL CreateModeless();
    BOOL OnInitDialog() override;

    // The search of what the controls hold; the rows it lists.
    afx_msg void OnFind();
    afx_msg void OnGoTo();
    CListCtrl m_results;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    void OnCancel() override;
    void OnOK() override { OnFind(); }
    void PostNcDestroy() override;
    afx_msg void OnByText();
    afx_msg void OnWithoutCode();
    afx_msg void OnTextChange();
    afx_msg void OnResultClick(NMHDR* pNotify, LRESULT* pResult);
    afx_msg void OnResultDoubleClick(NMHDR* pNotify, LRESULT* pResult);
    DECLARE_MESSAGE_MAP()

private:
    void EnableTextControls(BOOL bEnable);
    void UpdateFind();

    CMapwrightclassicView& m_canvas;
    CWnd* m_pOwner;
    int m_nMode = 0;
    CString m_strText;
    int m_bInNames = TRUE;
    int m_bInCode = FALSE;
    int m_bMatchCase = FALSE;
};

// CDlgFromToAttrs: the links arriving at and leaving one attribute, each
// with its other end's path and its direction; Delete (command 32900, the
// list's context menu) removes the selected links from the map.
class MAPWRIGHTCLASSICAPP_EXPORT CDlgFromToAttrs : public CDialog {
public:
    CDlgFromToAttrs(CMapwrightclassicView& canvas, CObjMapBODefAttr& attr, CWnd* pParent = nullptr);

    BOOL OnInitDialog() override;
    afx_msg void OnDeleteLinks();

    CListCtrl m_links;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    afx_msg void OnContextMenu(CWnd* pWnd, CPoint point);
    DECLARE_MESSAGE_MAP()

private:
    CMapwrightclassicView& m_canvas;
    CObjMapBODefAttr& m_attr;
};

} // namespace mapwrightclassic
