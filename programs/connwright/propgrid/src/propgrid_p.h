// What the sources of the property grids share: their resource library
// (strings, forms, menus and pictures), a message formatted with fixed
// arguments, the cell colours and the whole-number reader.
#pragma once

#include <utils/resmodule.h>

#include <afx/cstring.h>
#include <afx/wingdi.h>
#include <win/wintypes.h>

#include <QObject>

#include <functional>
#include <initializer_list>

namespace connwright {
namespace propgrid {

// The library's resource library (strings, forms, menus and pictures), and
// the scope that makes it current (forms and menus are looked up through the
// current handle).
inline constexpr CResModule kPropGridResources("ConnwrightPropGridRes.dll");
using CPropGridResources = CResScopeOf<kPropGridResources>;

// A string of the library's resources ("" when missing).
inline constexpr auto String = ResString<kPropGridResources>;
// The string with its "%1".."%9" inserts put in (FormatInserts).
inline CString Message(UINT nId, std::initializer_list<CString> args)
{
    return kPropGridResources.Format(nId, args);
}

// Cell colours.
constexpr COLORREF kWhite = 0xFFFFFF;
constexpr COLORREF kLightGrey = 0xEBEBEB;
constexpr COLORREF kGrey = 0xC8C8C8;

// A decimal whole number of 32 bits: blanks around it allowed, "-0" too;
// false for anything else, a text with more after the number, or a number
// out of range.
bool ParseInt32(const CString& strText, int& nValue);

// Gives the key presses of a grid's table to its grid first: the handler
// answers true for a key it took (the table then never sees it).
class CGridKeyFilter : public QObject {
public:
    // Virtual-key codes of the keys the grids handle.
    static constexpr int kKeyTab = 0x09;
    static constexpr int kKeyDelete = 0x2E;
    using Handler = std::function<bool(int nKey, bool bShift)>;
    explicit CGridKeyFilter(Handler handler) : m_handler(std::move(handler)) {}
    bool eventFilter(QObject* pWatched, QEvent* pEvent) override;

private:
    Handler m_handler;
};

// A short beep (the frequency and length are the caller's wish; the
// window system sounds its own).
void Beep(int nFrequency, int nMilliseconds);

} // namespace propgrid
} // namespace connwright
