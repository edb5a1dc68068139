// CTestPathView: the picture of a map test's path above the test input and
// result views: the test input, the map's input business objects, the map,
// its output business objects and the test result side by side, with the
// input types above the input picture, the output types above the output
// picture and the map's name below the map. It shows no run data; the map
// document's hints (map opened, variables changed) refill its texts.
#pragma once

#include <mapwrightui/crelativelayout.h>
#include <mapwrightui/csmallbuttons.h>
#include <mapwrightui/mapwrightui_export.h>

#include <afx/cformview.h>
#include <afx/cgdiobject.h>

namespace mapwright {

class MAPWRIGHTUI_EXPORT CTestPathView : public CFormView {
    DECLARE_DYNCREATE(CTestPathView)
public:
    CTestPathView();
    ~CTestPathView() override;

    void OnInitialUpdate() override;
    void OnUpdate(CView* pSender, LPARAM lHint, CObject* pHint) override;
    void OnDraw(CDC* pDC) override;

    // Fills the map name and the type lists from the map document and lays
    // the form out again.
    void RefreshPath();
    // The height the strip needs to show its pictures with the texts above
    // and below them (the pictures are centred, so the taller side counts
    // twice); 0 before the view is set up.
    int GetNeededHeight();

    CColorReplaceBitmapButton m_inputPicture;
    CColorReplaceBitmapButton m_inBusObjsPicture;
    CColorReplaceBitmapButton m_mapPicture;
    CColorReplaceBitmapButton m_outBusObjsPicture;
    CColorReplaceBitmapButton m_resultPicture;
    CRelativeLayout m_layout;
    // The form font's average character width and line height (height + 1).
    int m_nCharWidth;
    int m_nLineHeight;

protected:
    void SetupLayout();
    // The text node's size: its length in average characters wide, or as
    // wide as its widest line needs (TextWidth) when that is more; one line
    // height per line break high; its left and top stay.
    void SizeTextNode(UINT nID, const CString& strText);
    // The width of the text's widest line in the view's font, with a
    // character to spare; 0 for no text.
    int TextWidth(const CString& strText);
    afx_msg HBRUSH OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor);
    afx_msg void OnSize(UINT nType, int cx, int cy);

    CBrush m_windowBrush;

    DECLARE_MESSAGE_MAP()
};

} // namespace mapwright
