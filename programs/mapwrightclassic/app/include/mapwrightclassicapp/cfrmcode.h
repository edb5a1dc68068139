// CFrmCode: the code window of one attribute row: a top-level frame with
// the row's comment (its action text) above its code, both in views of the
// document, and a status line telling the caret's line. Save (32818)
// writes both back into the row (code the translator generated only after
// a Yes to 380), for a whole business object's entry also its verb
// description (one for its type); closing with changes asks 301 for the
// code, then for the comment. One window a row: opening a row's window
// again brings it to the front; with the "share code editor" preference
// the last window is reused for the next row (and moved there with
// "reposition").
#pragma once

#include <mapwrightclassicapp/mapwrightclassicapp_export.h>

#include <afx/cframewnd.h>
#include <afx/crect.h>
#include <afx/csplitterwnd.h>
#include <afx/cstatusbar.h>

#include <vector>

class CCmdUI;

namespace mapwrightclassic {

class CMapwrightclassicDoc;
class CObjMapBODefAttr;
class CVwCode;
class CVwComment;

class MAPWRIGHTCLASSICAPP_EXPORT CFrmCode : public CFrameWnd {
    DECLARE_DYNCREATE(CFrmCode)
public:
    static constexpr int kWidth = 450;
    static constexpr int kHeight = 300;

    CFrmCode();
    ~CFrmCode() override;

    // The row's code window, made (450 by 300, its top right corner at the
    // row's bottom left corner, row given in screen coordinates) or
    // brought to the front; null when it could not be made.
    static CFrmCode* Open(CObjMapBODefAttr& row, CMapwrightclassicDoc& doc, const CRect& rowRect, CWnd* pMainWnd);
    // The windows open, in the order they were opened.
    static const std::vector<CFrmCode*>& OpenFrames();
    // Closes every code window (the map they show goes).
    static void CloseAll();

    // Shows the row: its name as the title, its code and its comment.
    void Initialize(CObjMapBODefAttr* pRow, CMapwrightclassicDoc* pDoc);
    // Command 32818; false when nothing was saved (No to 380).
    bool Save();
    CObjMapBODefAttr* GetRow() const { return m_pRow; }
    CVwCode* GetCodeView() const { return m_pCode; }
    CVwComment* GetCommentView() const { return m_pComment; }
    // The status line's text of the caret's line (string 33692).
    CString LineText() const;

protected:
    BOOL OnCreateClient(LPCREATESTRUCT lpcs, CCreateContext* pContext) override;
    void PostNcDestroy() override;
    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
    afx_msg void OnClose();
    afx_msg void OnSave();
    afx_msg void OnUpdateLineIndicator(CCmdUI* pCmdUI);
    DECLARE_MESSAGE_MAP()

private:
    CObjMapBODefAttr* m_pRow = nullptr; // not owned
    CMapwrightclassicDoc* m_pDoc = nullptr;
    CVwCode* m_pCode = nullptr;       // pane (1, 0)
    CVwComment* m_pComment = nullptr; // pane (0, 0)
    CSplitterWnd m_splitter;
    CStatusBar m_status;
};

} // namespace mapwrightclassic
