// What the node-property dialog and its pages share: an edit's text, and a
// text set only when the edit shows another (so that a selection stays).
#pragma once

#include <afx/cedit.h>
#include <afx/cstring.h>

namespace flowconvert {

inline CString EditTextOf(const CEdit& edit)
{
    CString strText;
    edit.GetWindowText(strText);
    return strText;
}

inline void SetEditTextWhenDiffers(CEdit& edit, const CString& strText)
{
    if (EditTextOf(edit) != strText)
        edit.SetWindowText(strText);
}

} // namespace flowconvert
