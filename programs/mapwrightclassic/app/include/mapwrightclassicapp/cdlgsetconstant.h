// CDlgSetConstant: the constant text the selected destination rows are set
// to (edit 1072; empty at the start, taken as typed).
#pragma once

#include <mapwrightclassicapp/mapwrightclassicapp_export.h>

#include <afx/cdialog.h>

namespace mapwrightclassic {

class MAPWRIGHTCLASSICAPP_EXPORT CDlgSetConstant : public CDialog {
public:
    explicit CDlgSetConstant(CWnd* pParent = nullptr);

    CString m_strConstant;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
};

} // namespace mapwrightclassic
