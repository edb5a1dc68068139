#include <utils/liedit.h>

BEGIN_MESSAGE_MAP(CLiEdit, CEdit)
    ON_WM_CHAR()
END_MESSAGE_MAP()

namespace {

constexpr UINT kBackspace = 8;
constexpr UINT kReturn = 13;
constexpr UINT kEscape = 27;

bool StartsWithSign(const CString& text)
{
    return !text.IsEmpty() && (text[0] == '+' || text[0] == '-');
}

} // namespace

CLiEdit::CLiEdit(UINT nFilter) : m_nFilter(nFilter) {}

CLiEdit::~CLiEdit() = default;

int CLiEdit::SelectionStart() const
{
    int start = 0;
    int end = 0;
    GetSel(start, end);
    return start;
}

void CLiEdit::OnChar(UINT nChar, UINT nRepCnt, UINT nFlags)
{
    GetWindowText(m_strText);
    // Return and Escape are the dialog's (its default and cancel buttons):
    // the edit takes no character of them and lets them go on.
    if (Delegate(nChar) != 0 || nChar == kBackspace || nChar == kReturn || nChar == kEscape)
        CEdit::OnChar(nChar, nRepCnt, nFlags);
}

int CLiEdit::Delegate(UINT nChar)
{
    int accepted = 0;
    if (m_nFilter & LIEDIT_DECIMAL)
        accepted += isDigit(nChar);
    if (m_nFilter & LIEDIT_SIGNED)
        accepted += isSigned(nChar);
    if (m_nFilter & LIEDIT_NUMERIC)
        accepted += isNumeric(nChar);
    return accepted;
}

int CLiEdit::isNumeric(UINT nChar)
{
    GetWindowText(m_strText);
    if (nChar < '0' || nChar > '9')
        return 0;
    // No digit in front of a sign.
    if (SelectionStart() == 0 && StartsWithSign(m_strText))
        return 0;
    return 1;
}

int CLiEdit::isDigit(UINT nChar)
{
    return nChar == '.' && m_strText.Find('.') < 0 ? 1 : 0;
}

int CLiEdit::isSigned(UINT nChar)
{
    return (nChar == '+' || nChar == '-') && SelectionStart() == 0 && !StartsWithSign(m_strText) ? 1 : 0;
}
