// CLiEdit: an edit control that lets through only the characters its filter
// allows while the user types (digits, one decimal point, a leading sign).
#pragma once

#include <utils/utils_export.h>

#include <afx/cedit.h>

// Filter bits (combine them).
enum : UINT {
    LIEDIT_NUMERIC = 0x01, // digits, never in front of a sign
    LIEDIT_DECIMAL = 0x02, // one decimal point
    LIEDIT_SIGNED = 0x04,  // a leading '+' or '-'
};

class UTILS_EXPORT CLiEdit : public CEdit {
public:
    explicit CLiEdit(UINT nFilter = 0);
    ~CLiEdit() override;

    void SetLieFilter(UINT nFilter) { m_nFilter = nFilter; }
    UINT GetLieFilter() const { return m_nFilter; }

protected:
    // Non-zero when the filter lets nChar through.
    virtual int Delegate(UINT nChar);
    int isNumeric(UINT nChar);
    int isDigit(UINT nChar);
    int isSigned(UINT nChar);

    afx_msg void OnChar(UINT nChar, UINT nRepCnt, UINT nFlags);
    DECLARE_MESSAGE_MAP()

private:
    int SelectionStart() const;

    UINT m_nFilter;
    CString m_strText; // the text as of the last key
};
