// COutputWnd: the docking window at the bottom of the main frame that shows
// Mapwright's progress, trace and compile lines in a rich edit control.
// Compile messages of an operation of the open map become link lines: the
// operation's destination and the line number are links, and a left click
// on one opens that operation's dialog through the document.
#pragma once

#include <mapwrightapp/mapwrightapp_export.h>

#include <afx/cmenu.h>
#include <afx/crichedit.h>
#include <afx/cstring.h>
#include <afx/cstringarray.h>
#include <toolkit/seccontrolbar.h>

#include <map>

class COperationBase;

namespace blockwright {
class CCompileMessages;
}

namespace mapwright {

class MAPWRIGHTAPP_EXPORT COutputWnd : public SECControlBar {
public:
    static constexpr UINT kTextId = 5004;

    // One link line: the operation (by its unique id) and the line in its code.
    struct LinkEntry {
        int nUniqueId = 0;
        int nLine = 0;
    };

    COutputWnd();
    ~COutputWnd() override;

    void AddLine(const CString& strLine);
    void AddLine(UINT nStringId);
    void AddLines(const CStringArray& lines);
    // False, nothing written, without a list.
    bool AddCompileMessages(blockwright::CCompileMessages* pMessages);
    void Clear();

    CRichEditCtrl& GetTextCtrl() { return m_text; }
    // The link of a line index; null when that line has none.
    const LinkEntry* GetLink(int nLine) const;
    // Handles a left click at a point of the text control (client
    // coordinates): opens the linked operation when the character there is a
    // link. True when an operation was opened.
    bool ClickAt(CPoint point);
    // The context menu the right button shows (menu 136 with only Copy and
    // Select All left), for the caller to track; the caller owns it.
    bool BuildContextMenu(CMenu& menu);

protected:
    void AddLinkLine(const CString& strTemplate, const COperationBase* pOperation, const CString& strName, int nLine,
                     const CString& strMessage);
    // Inserts at the end of the text, keeping the user's selection, and
    // scrolls so that line nFirstVisible (or the end) shows.
    void BeginAppend();
    void InsertPlain(const CString& strText);
    void InsertLink(const CString& strText);
    void EndAppend(int nFirstVisible);

    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg void OnMsgFilter(NMHDR* pNMHDR, LRESULT* pResult);
    afx_msg void OnContextMenu(CWnd* pWnd, CPoint point);
    afx_msg void OnEditCopy();
    afx_msg void OnEditSelectAll();
    afx_msg void OnUpdateEditCopy(CCmdUI* pCmdUI);
    afx_msg void OnUpdateDisabled(CCmdUI* pCmdUI);
    DECLARE_MESSAGE_MAP()

private:
    CRichEditCtrl m_text;
    CHARRANGE m_savedSelection{0, 0};
    long m_nAppendStart = 0;
    std::map<long, LinkEntry> m_links;
};

} // namespace mapwright
