// The two columns of a dialog's list or multi-column tree (a name and its
// value) that share the control's client width: the first a width of its
// own or a fraction of the client width, the second the rest less a margin
// (the frame, so that no horizontal bar shows for nothing). Both left
// aligned.
#pragma once

#include <afx/commctrl.h>
#include <afx/crect.h>

template <class TControl>
void InsertSplitColumns(TControl& control, const char* pszFirst, int nFirstWidth, const char* pszSecond,
                        int nMargin = 0)
{
    CRect client;
    control.GetClientRect(&client);
    control.InsertColumn(0, pszFirst, LVCFMT_LEFT, nFirstWidth);
    control.InsertColumn(1, pszSecond, LVCFMT_LEFT, client.Width() - nFirstWidth - nMargin);
}

// The first column nNumerator / nDenominator of the client width.
template <class TControl>
void InsertSplitColumnsByShare(TControl& control, const char* pszFirst, int nNumerator, int nDenominator,
                               const char* pszSecond, int nMargin = 0)
{
    CRect client;
    control.GetClientRect(&client);
    InsertSplitColumns(control, pszFirst, client.Width() * nNumerator / nDenominator, pszSecond, nMargin);
}
