// CGoto: the code window's go-to-line dialog: a line number from 1 to the
// view's line count (an edit, selected whole at the start); a number
// outside keeps the dialog open with the validation's message.
#pragma once

#include <mapwrightclassicapp/mapwrightclassicapp_export.h>

#include <afx/cdialog.h>

namespace mapwrightclassic {

class MAPWRIGHTCLASSICAPP_EXPORT CGoto : public CDialog {
public:
    CGoto(CWnd* pParent, int nLineCount);

    BOOL OnInitDialog() override;

    int m_nLine = 1; // the chosen line after IDOK, from 1

protected:
    void DoDataExchange(CDataExchange* pDX) override;

private:
    int m_nLineCount;
};

} // namespace mapwrightclassic
