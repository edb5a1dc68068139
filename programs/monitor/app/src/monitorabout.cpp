// The Monitor's About box: see monitorabout.h.
#include <monitorapp/monitorabout.h>

#include <afx/cdc.h>
#include <afx/cgdiobject.h>
#include <afx/crect.h>
#include <afx/wingdi.h>

namespace monitor {

namespace {

// The height of the splash picture's dark bands, top and bottom.
constexpr int kBandHeight = 40;

} // namespace

BEGIN_MESSAGE_MAP(CMonitorAbout, qvcommon::QvSplash)
    ON_WM_PAINT()
END_MESSAGE_MAP()

CMonitorAbout::CMonitorAbout(const CString& strName, const CString& strVersion)
    : m_strName(strName),
      m_strVersion(strVersion)
{}

// Puts up at most one window at a time through the pointer and flags of the base class. On success
// the new window stays on the heap and c_pSplashWnd is how later calls reach it.
void CMonitorAbout::Show(const CString& strName, const CString& strVersion)
{
    // The pointer is set for whichever splash window is up, so a second call leaves that window
    // and its texts as they are.
    if (c_pSplashWnd != nullptr)
        return;
    c_bShowSplashWnd = TRUE;
    c_bIsAbout = TRUE;
    auto* pAbout = new CMonitorAbout(strName, strVersion);
    c_pSplashWnd = pAbout;
    if (!pAbout->Create(nullptr)) {
        delete pAbout; // clears c_pSplashWnd
        return;
    }
    pAbout->UpdateWindow();
}

CMonitorAbout* CMonitorAbout::Shown()
{
    // Null both when no window is up and when the one that is up is not a CMonitorAbout.
    return dynamic_cast<CMonitorAbout*>(c_pSplashWnd);
}

void CMonitorAbout::OnPaint()
{
    CPaintDC dc(this);
    const CSize size = m_bitmap.GetBitmapDimension();
    CDC memory;
    if (memory.CreateCompatibleDC(&dc)) {
        CBitmap* pOld = static_cast<CBitmap*>(memory.SelectObject(&m_bitmap));
        dc.BitBlt(0, 0, size.cx, size.cy, &memory, 0, 0, SRCCOPY);
        // The picture must be out of the memory DC before that DC goes, as m_bitmap outlives this
        // paint.
        memory.SelectObject(pOld);
    }
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(RGB(255, 255, 255));
    CFont nameFont;
    nameFont.CreateFont(-22, 0, 0, 0, FW_BOLD, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                        CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH, "Sans");
    CFont* pOldFont = dc.SelectObject(&nameFont);
    CRect top(0, 0, size.cx, kBandHeight);
    dc.DrawText(m_strName, &top, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    CFont versionFont;
    versionFont.CreateFont(-14, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                           CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH, "Sans");
    dc.SelectObject(&versionFont);
    // Measured up from the picture's lower edge: with a height of 300 the band runs from 260 to
    // 300.
    CRect bottom(0, size.cy - kBandHeight, size.cx, size.cy);
    dc.DrawText(m_strVersion, &bottom, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    // Both fonts are locals, so neither may still be selected when they are destroyed at the end.
    dc.SelectObject(pOldFont);
}

} // namespace monitor
