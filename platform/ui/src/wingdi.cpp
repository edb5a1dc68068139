// System metrics and colours from the running style and palette.
#include <afx/cgdiobject.h>
#include <afx/wingdi.h>

#include "dialogtemplate_p.h"

#include <QApplication>
#include <QPalette>
#include <QScreen>
#include <QStyle>

#include <array>
#include <mutex>

namespace {

// Answers the Windows calls for metrics, system colours and dialog units from Qt's application
// style, palette and screens, asked afresh on each call so that a change of theme shows in the
// next answer. These lookups have fixed fallbacks for the time when no application object exists.
// The system brushes are built on the colour lookup and held in a static array, while MulDiv is
// plain arithmetic that depends on none of this.
int Metric(QStyle::PixelMetric metric, int fallback)
{
    QStyle* style = qApp ? QApplication::style() : nullptr;
    return style ? style->pixelMetric(metric) : fallback;
}

// With available set, the area leaves out what the desktop reserves, such as a taskbar. Without an
// application or a primary screen it is taken as 1024 by 768, so size queries still get a
// plausible answer.
QRect Screen(bool available)
{
    QScreen* screen = qApp ? QGuiApplication::primaryScreen() : nullptr;
    if (!screen)
        return QRect(0, 0, 1024, 768);
    return available ? screen->availableGeometry() : screen->geometry();
}

} // namespace

int GetSystemMetrics(int nIndex)
{
    switch (nIndex) {
    case SM_CXSCREEN:
    case SM_CXVIRTUALSCREEN: return Screen(false).width();
    case SM_CYSCREEN:
    case SM_CYVIRTUALSCREEN: return Screen(false).height();
    case SM_CXFULLSCREEN:
    case SM_CXMAXIMIZED: return Screen(true).width();
    case SM_CYFULLSCREEN:
    case SM_CYMAXIMIZED: return Screen(true).height();
    case SM_CXVSCROLL: return Metric(QStyle::PM_ScrollBarExtent, 16);
    case SM_CYHSCROLL: return Metric(QStyle::PM_ScrollBarExtent, 16);
    // With the fallback title bar height of 22 this gives 23, and the small caption below gives
    // 18.
    case SM_CYCAPTION: return Metric(QStyle::PM_TitleBarHeight, 22) + 1;
    case SM_CYSMCAPTION: return Metric(QStyle::PM_TitleBarHeight, 22) - 4;
    case SM_CXBORDER:
    case SM_CYBORDER: return 1;
    case SM_CXDLGFRAME:
    case SM_CYDLGFRAME: return 3;
    case SM_CXFRAME:
    case SM_CYFRAME: return 4;
    case SM_CXEDGE:
    case SM_CYEDGE: return 2;
    case SM_CXICON:
    case SM_CYICON:
    case SM_CXCURSOR:
    case SM_CYCURSOR: return 32;
    case SM_CXSMICON:
    case SM_CYSMICON: return Metric(QStyle::PM_SmallIconSize, 16);
    case SM_CYMENU: return Metric(QStyle::PM_MenuBarItemSpacing, 0) + 20;
    case SM_CXMIN: return 112;
    case SM_CYMIN: return 27;
    case SM_CXSIZE:
    case SM_CYSIZE: return 18;
    case SM_CXMINTRACK: return 112;
    case SM_CYMINTRACK: return 27;
    case SM_CXDOUBLECLK:
    case SM_CYDOUBLECLK: return 4;
    case SM_CMONITORS: return qApp ? static_cast<int>(QGuiApplication::screens().size()) : 1;
    // An index not listed yields 0, so a caller cannot tell it from a metric that really is 0.
    default: return 0;
    }
}

COLORREF GetSysColor(int nIndex)
{
    if (!qApp) {
        // The classic defaults, without a running application.
        static constexpr std::array<COLORREF, 27> defaults = {
            RGB(200, 200, 200), RGB(0, 0, 0),       RGB(0, 84, 227),    RGB(122, 150, 223), RGB(240, 240, 240),
            RGB(255, 255, 255), RGB(100, 100, 100), RGB(0, 0, 0),       RGB(0, 0, 0),       RGB(255, 255, 255),
            RGB(180, 180, 180), RGB(244, 247, 252), RGB(171, 171, 171), RGB(51, 153, 255),  RGB(255, 255, 255),
            RGB(240, 240, 240), RGB(160, 160, 160), RGB(109, 109, 109), RGB(0, 0, 0),       RGB(84, 84, 84),
            RGB(255, 255, 255), RGB(105, 105, 105), RGB(227, 227, 227), RGB(0, 0, 0),       RGB(255, 255, 225),
            RGB(180, 180, 180), RGB(0, 102, 204)};
        // The table is indexed by the COLOR_ constant itself, so its order must be kept:
        // COLOR_WINDOW is 5 and reads the sixth entry, white. Indexes outside 0 to 26 give 0,
        // which is black.
        return nIndex >= 0 && nIndex < static_cast<int>(defaults.size()) ? defaults[static_cast<std::size_t>(nIndex)]
                                                                         : 0;
    }
    const QPalette pal = QApplication::palette();
    QColor c;
    switch (nIndex) {
    case COLOR_WINDOW: c = pal.color(QPalette::Base); break;
    case COLOR_WINDOWTEXT:
    case COLOR_MENUTEXT: c = pal.color(QPalette::Text); break;
    case COLOR_BTNFACE:
    case COLOR_MENU:
    case COLOR_SCROLLBAR: c = pal.color(QPalette::Button); break;
    case COLOR_BTNTEXT: c = pal.color(QPalette::ButtonText); break;
    case COLOR_BTNSHADOW: c = pal.color(QPalette::Mid); break;
    case COLOR_3DDKSHADOW:
    case COLOR_WINDOWFRAME: c = pal.color(QPalette::Shadow); break;
    case COLOR_BTNHIGHLIGHT: c = pal.color(QPalette::Light); break;
    case COLOR_3DLIGHT: c = pal.color(QPalette::Midlight); break;
    case COLOR_HIGHLIGHT:
    case COLOR_ACTIVECAPTION: c = pal.color(QPalette::Highlight); break;
    case COLOR_HIGHLIGHTTEXT:
    case COLOR_CAPTIONTEXT: c = pal.color(QPalette::HighlightedText); break;
    case COLOR_GRAYTEXT:
    case COLOR_INACTIVECAPTIONTEXT: c = pal.color(QPalette::Disabled, QPalette::Text); break;
    case COLOR_INFOTEXT: c = pal.color(QPalette::ToolTipText); break;
    case COLOR_INFOBK: c = pal.color(QPalette::ToolTipBase); break;
    case COLOR_HOTLIGHT: c = pal.color(QPalette::Link); break;
    case COLOR_APPWORKSPACE:
    case COLOR_BACKGROUND: c = pal.color(QPalette::Dark); break;
    case COLOR_INACTIVECAPTION:
    case COLOR_ACTIVEBORDER:
    case COLOR_INACTIVEBORDER: c = pal.color(QPalette::Window); break;
    // Unknown indexes get the window colour here, not the black they get without an application.
    default: c = pal.color(QPalette::Window); break;
    }
    // A COLORREF has no alpha, so any transparency of the palette colour is dropped.
    return RGB(c.red(), c.green(), c.blue());
}

// Each index has one slot, whose brush is made anew on each call so that it carries the current
// palette's colour. The static array keeps ownership of the brush behind the returned handle.
// Indexes outside 0 to 31 give null.
HBRUSH GetSysColorBrush(int nIndex)
{
    static std::array<CBrush, 32> brushes;
    if (nIndex < 0 || nIndex >= static_cast<int>(brushes.size()))
        return nullptr;
    CBrush& brush = brushes[static_cast<std::size_t>(nIndex)];
    brush.DeleteObject();
    brush.CreateSolidBrush(GetSysColor(nIndex));
    return static_cast<HBRUSH>(brush.m_hObject);
}

LONG GetDialogBaseUnits()
{
    // These values stand when there is no application, since measuring a font needs one.
    int baseX = 6;
    int baseY = 13;
    if (qApp) {
        afxui::DialogTemplate t;
        t.pointSize = 8;
        afxui::DialogBaseUnits(afxui::DialogFont(t), baseX, baseY);
    }
    // The horizontal unit goes in the low word and the vertical one in the high word: 6 and 13
    // pack to 13 * 65536 + 6 = 851974.
    return MAKELONG(baseX, baseY);
}

int MulDiv(int nNumber, int nNumerator, int nDenominator)
{
    if (nDenominator == 0)
        return -1;
    // Widened before multiplying, because the product of two ints may not fit in an int.
    const long long product = static_cast<long long>(nNumber) * nNumerator;
    const long long half = (nDenominator < 0 ? -nDenominator : nDenominator) / 2;
    // Division truncates towards zero, so half the divisor is first added away from zero. With a
    // positive denominator, 7 * 3 / 2 becomes (21 + 1) / 2 = 11, and -7 * 3 / 2 becomes (-21 - 1)
    // / 2 = -11.
    const long long rounded =
        ((product < 0) != (nDenominator < 0)) ? (product - half) / nDenominator : (product + half) / nDenominator;
    return static_cast<int>(rounded);
}
