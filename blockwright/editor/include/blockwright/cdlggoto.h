// CDlgGoto: the Java view's "Go to Line" dialog: a line number between 1 and
// the text's line count.
#pragma once

#include <blockwrighteditor/blockwrighteditor_export.h>

#include <afx/cdialog.h>

namespace blockwright {

class BLOCKWRIGHTEDITOR_EXPORT CDlgGoto : public CDialog {
public:
    CDlgGoto(CWnd* pParent, UINT nMaxLine);

    UINT m_nLine = 1;    // the chosen line (one-based) after OK
    UINT m_nMaxLine = 1; // the largest line allowed

protected:
    void DoDataExchange(CDataExchange* pDX) override;
};

} // namespace blockwright
