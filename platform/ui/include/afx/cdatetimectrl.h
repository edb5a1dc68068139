// CDateTimeCtrl: the date-time picker ("SysDateTimePick32"): one date and
// time in fields laid out by a display format. SetFormat takes the picker's
// format letters: d dd ddd dddd (day, day name), M MM MMM MMMM (month,
// month name), y yy yyyy (year), h hh (12 hours) H HH (24 hours), m mm, s ss,
// t tt (A/P, AM/PM) and text between single quotes ('' is a quote); names
// are English. Without a format the style's: DTS_SHORTDATEFORMAT
// "M/d/yyyy", DTS_LONGDATEFORMAT "dddd, MMMM dd, yyyy", DTS_TIMEFORMAT
// "h:mm:ss tt". DTS_UPDOWN shows spin arrows, otherwise a calendar drops
// down. Every change the person makes sends DTN_DATETIMECHANGE
// (NMDATETIMECHANGE) to the parent; a time set by the program sends
// nothing. The window text is the text shown; set, it is read by the format.
#pragma once

#include <afx/commctrl.h>
#include <afx/cwnd.h>

class COleDateTime;
class QWidget;

class PLATFORMUI_EXPORT CDateTimeCtrl : public CWnd {
    DECLARE_DYNAMIC(CDateTimeCtrl)
public:
    BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);

    // The display format; null or empty: the style's. FALSE for a format
    // with no field in it.
    BOOL SetFormat(LPCTSTR pszFormat);
    // The format in use, in the picker's letters.
    CString GetFormat() const;
    // GDT_VALID with the time, GDT_ERROR without a control.
    DWORD GetTime(COleDateTime& time) const;
    DWORD GetTime(SYSTEMTIME* pTime) const;
    // FALSE for a time that is not valid or lies outside the range.
    BOOL SetTime(const COleDateTime& time);
    BOOL SetTime(const SYSTEMTIME* pTime);
    // The earliest and the latest time the person can choose (null: no
    // bound on that side).
    BOOL SetRange(const COleDateTime* pMin, const COleDateTime* pMax);

    // The widget for the "SysDateTimePick32" class (the layer's use).
    static QWidget* CreateWidget(DWORD dwStyle, QWidget* parent);
};
