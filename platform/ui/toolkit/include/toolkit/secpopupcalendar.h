// SECPopupCalendar: the drop-down month calendar. Opened under a button (or
// above it when the screen has no room below), it shows a date and tells its
// notify window, by posted messages (wParam: the calendar's id, lParam: its
// window handle), when the operator browses to another date, chooses one
// (a click on a day, Enter) or cancels (Escape, a click elsewhere). After a
// choice or a cancel it is hidden; its owner destroys it.
#pragma once

#include <afx/coledatetime.h>
#include <afx/cwnd.h>
#include <platformui/platformui_export.h>

#define SECPCN_DATECHANGED 0x0600
#define SECPCN_DATESELECTED 0x0602
#define SECPCN_CANCELLED 0x0603

class QCalendarWidget;

class PLATFORMUI_EXPORT SECPopupCalendar : public CWnd {
    DECLARE_DYNAMIC(SECPopupCalendar)
public:
    SECPopupCalendar();
    ~SECPopupCalendar() override;

    // rcButton in screen coordinates; a date that is not valid shows today.
    BOOL Create(const RECT& rcButton, CWnd* pNotifyWnd, const COleDateTime& date, UINT nID = 0);
    // The date shown (at midnight).
    COleDateTime GetSelectedDate() const;
    BOOL SetSelectedDate(const COleDateTime& date);
    // True while it is shown and neither chosen from nor cancelled.
    BOOL IsOpen() const;

    // The layer's use: the calendar inside the popup.
    QCalendarWidget* GetCalendarWidget() const;

    // Called by the popup: a date browsed to, chosen, or the popup closed.
    void Notify(UINT nMessage);
    void Closed();

private:
    HWND m_hWndNotify = nullptr;
    UINT m_nID = 0;
    bool m_bDone = false;
};
