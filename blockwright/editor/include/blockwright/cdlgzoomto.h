// CDlgZoomTo: the canvas's "Zoom To" dialog: a magnification in percent,
// typed or picked from a list. It checks no range; the frame refuses values
// outside 20 to 400.
#pragma once

#include <blockwrighteditor/blockwrighteditor_export.h>

#include <afx/cdialog.h>

namespace blockwright {

class BLOCKWRIGHTEDITOR_EXPORT CDlgZoomTo : public CDialog {
public:
    explicit CDlgZoomTo(CWnd* pParent = nullptr);

    void SetZoom(int nZoom) { m_nZoom = nZoom; }
    // After OK: the number typed, 0 when it is not a number.
    int GetZoom() const { return m_nZoom; }

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;

private:
    int m_nZoom = 100;
};

} // namespace blockwright
