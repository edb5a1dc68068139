/*
 * Colours Java source held in a rich edit control and keeps the colours right as the user types.
 * The control reports an edit to OnProtected before making it, TrackEdit records its kind and
 * range, and OnChange then uses that record to choose the lines for ColorizeLines, or ColorizeAll
 * when the kind tells too little. Both pass text to ColorizeRange, which splits it into tokens and
 * formats them through the selection. While m_bColoring is set, OnChange neither recolours nor
 * tells the parent, so the editor's own changes start no further round.
 */
#include <suitecodeeditor/ccodeeditorbase.h>

#include <utils/resmodule.h>
#include <utils/xumfc.h>

#include <afx/clipboard.h>
#include <afx/cmenu.h>
#include <afx/wingdi.h>
#include <afx/winmsg.h>
#include <win/globalmem.h>

#include <QFontMetrics>
#include <QWidget>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <vector>

#ifndef EM_SETCHARFORMAT
#define EM_SETCHARFORMAT (WM_USER + 68)
#endif
#ifndef EM_REPLACESEL
#define EM_REPLACESEL 0x00C2
#endif

namespace suite {
namespace {

constexpr COLORREF kKeywordColor = RGB(0, 0, 255);
// Constants have the colour of plain text, so the bold flag in kConstant is all that sets them
// apart.
constexpr COLORREF kConstantColor = RGB(0, 0, 0);
constexpr COLORREF kCommentColor = RGB(0, 128, 0);
constexpr COLORREF kNumberColor = RGB(255, 0, 255);
constexpr COLORREF kStringColor = RGB(255, 0, 255);
constexpr COLORREF kPlainColor = RGB(0, 0, 0);
// The default format's height: 10 points.
constexpr LONG kCodeHeightTwips = 200;
// PARAFORMAT has room for 32 tab stops, so a larger number would make SetTabStopsEvery write past
// rgxTabs.
constexpr int kTabStops = 32;
// The average character width the tab stops are measured in (pixels)
// when the control has no font yet.
constexpr LONG kAverageCharWidth = 7;
// The commands of the context menu that the editor handles itself.
constexpr UINT kEditClear = 57632;

// The context menu's commands the editor handles itself beside the edit ones.
constexpr UINT kSelectAll = 32790;
constexpr UINT kColorize = 32799;

// Control positions of the byte offsets of a text read from the control
// (one position a character, two for one outside the basic plane).
std::vector<long> PositionsOfBytes(const CString& strText, long nBase)
{
    const int nLength = strText.GetLength();
    std::vector<long> positions(static_cast<std::size_t>(nLength) + 1);
    // With nBase 10, a one-byte letter, a two-byte letter and a four-byte character get positions
    // 10, 11 and 12, and the end entry is 14. A continuation byte gets the position after its
    // character, so offsets looked up here must lie on character boundaries.
    long nPosition = nBase;
    for (int i = 0; i < nLength; ++i) {
        positions[static_cast<std::size_t>(i)] = nPosition;
        const auto byte = static_cast<unsigned char>(strText[i]);
        if ((byte & 0xC0) != 0x80)
            nPosition += byte >= 0xF0 ? 2 : 1;
    }
    positions[static_cast<std::size_t>(nLength)] = nPosition;
    return positions;
}

bool IsWordStart(unsigned char c)
{
    // Bytes from 0x80 up count as letters, which keeps a multi-byte character inside one word. The
    // parameter is unsigned because isalpha is undefined for negative values other than EOF.
    return std::isalpha(c) != 0 || c == '_' || c >= 0x80;
}

bool IsWordPart(unsigned char c)
{
    return std::isalnum(c) != 0 || c == '_' || c >= 0x80;
}

// Colour and weight are set together for every run, so a word that stops being a constant loses
// its bold as well.
struct CTextStyle {
    COLORREF color;
    bool bBold;
};

constexpr CTextStyle kPlain{kPlainColor, false};
constexpr CTextStyle kKeyword{kKeywordColor, false};
constexpr CTextStyle kConstant{kConstantColor, true};
constexpr CTextStyle kComment{kCommentColor, false};
constexpr CTextStyle kNumber{kNumberColor, false};
constexpr CTextStyle kString{kStringColor, false};

} // namespace

IMPLEMENT_DYNAMIC(CCodeEditorBase, CRichEditCtrl)

BEGIN_MESSAGE_MAP(CCodeEditorBase, CRichEditCtrl)
    ON_CONTROL_REFLECT(EN_CHANGE, OnChange)
    ON_NOTIFY_REFLECT(EN_PROTECTED, OnProtected)
    ON_WM_CHAR()
    ON_WM_RBUTTONUP()
    ON_COMMAND(kEditClear, OnEditClear)
    ON_COMMAND(ID_EDIT_COPY, OnEditCopy)
    ON_COMMAND(ID_EDIT_CUT, OnEditCut)
    ON_COMMAND(ID_EDIT_PASTE, OnEditPaste)
    ON_COMMAND(ID_EDIT_UNDO, OnEditUndo)
    ON_COMMAND(kSelectAll, OnSelectAll)
    ON_COMMAND(kColorize, OnColorize)
END_MESSAGE_MAP()

CCodeEditorBase::CCodeEditorBase(const char* pszKeywords, const char* pszConstants, const CResModule& menuResources)
    : m_pszLanguageKeywords(pszKeywords),
      m_pszLanguageConstants(pszConstants),
      m_menuResources(menuResources)
{}

CCodeEditorBase::~CCodeEditorBase() = default;

BOOL CCodeEditorBase::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    if (!CRichEditCtrl::Create(dwStyle, rect, pParentWnd, nID))
        return FALSE;
    // Formatting needs the created control, so this follows the base class's Create. SetUp appends
    // to the word lists, and a second call would add the language's words again.
    SetUp();
    return TRUE;
}

void CCodeEditorBase::SetUp()
{
    InitFormat();
    AddKeywords(m_pszLanguageKeywords);
    AddConstants(m_pszLanguageConstants);
}

bool CCodeEditorBase::IsKeyword(const CString& strWord) const
{
    // The added blanks force a whole-word match: in " int if " the word "int" is found at 0, which
    // is why 0 counts as found, while "in" is not found.
    return m_strKeywords.Find(" " + strWord + " ") >= 0;
}

bool CCodeEditorBase::IsConstant(const CString& strWord) const
{
    return m_strConstants.Find(" " + strWord + " ") >= 0;
}

void CCodeEditorBase::SetTabStops()
{
    const QWidget* pWidget = GetWidget();
    const LONG nWidth = pWidget != nullptr ? pWidget->fontMetrics().averageCharWidth() : kAverageCharWidth;
    // An average width of 7 gives a span of 560, so the stops lie at 560, 1120, 1680 twips and so
    // on.
    SetTabStopsEvery(nWidth * 80.0);
}

void CCodeEditorBase::SetTabStopsEvery(double dSpan, double dDivisor)
{
    long nStart = 0;
    long nEnd = 0;
    GetSel(nStart, nEnd);
    // SetParaFormat works on the selected paragraphs, so the whole text is selected first and the
    // user's selection put back afterwards.
    SetSel(0, -1);
    PARAFORMAT pf{};
    pf.cbSize = sizeof(pf);
    pf.dwMask = PFM_TABSTOPS;
    pf.cTabCount = kTabStops;
    // Each stop is computed from the full span rather than by adding rounded steps, so rounding
    // errors do not pile up: a span of 100 with divisor 3 gives 33, 67, 100.
    for (int i = 0; i < kTabStops; ++i)
        pf.rgxTabs[i] = static_cast<LONG>((i + 1) * dSpan / dDivisor + 0.5);
    SetParaFormat(pf);
    SetSel(nStart, nEnd);
}

void CCodeEditorBase::InitFormat()
{
    SetTabStops();
    CHARFORMAT cf{};
    cf.cbSize = sizeof(cf);
    cf.dwMask = CFM_SIZE | CFM_FACE | CFM_CHARSET | CFM_BOLD | CFM_PROTECTED;
    // Protection is what makes the control announce edits; without it TrackEdit would get no
    // record for OnChange to use. Bold is in the mask but not here, so the default weight is
    // normal.
    cf.dwEffects = CFE_PROTECTED;
    cf.yHeight = kCodeHeightTwips;
    cf.bCharSet = DEFAULT_CHARSET;
    SetDefaultCharFormat(cf);
    SetEventMask(ENM_CHANGE | ENM_SELCHANGE | ENM_PROTECTED);
}

CString CCodeEditorBase::GetEditorText() const
{
    CString strText;
    GetTextRange(0, -1, strText);
    // The control ends a line with a lone CR. Each one grows to two characters here, so offsets in
    // the result are not control positions.
    strText.Replace("\r", "\r\n");
    return strText;
}

// Works in byte offsets of the text it reads and converts them to control positions when it
// applies a style. It leaves the selection on the last run styled, so a caller that needs the
// user's selection must save and restore it.
bool CCodeEditorBase::ColorizeRange(long nStart, long nEnd, bool bInComment)
{
    // An empty range answers true even when bInComment is set, so a caller tracking an open
    // comment must not pass one.
    if (nStart >= nEnd)
        return true;
    // The old value is restored rather than cleared, because ColorizeLines and ColorizeAll call
    // this with the flag already set and still need it.
    const bool bWasColoring = m_bColoring;
    m_bColoring = true;
    CString strText;
    GetTextRange(static_cast<int>(nStart), static_cast<int>(nEnd), strText);
    const std::vector<long> positions = PositionsOfBytes(strText, nStart);
    const char* psz = strText;
    const int n = strText.GetLength();
    bool bOutside = true;

    const auto applyStyle = [&](int nFrom, int nTo, const CTextStyle& style) {
        if (nFrom >= nTo)
            return;
        SetSel(positions[static_cast<std::size_t>(nFrom)], positions[static_cast<std::size_t>(nTo)]);
        CHARFORMAT cf{};
        cf.cbSize = sizeof(cf);
        // Protection is left out of the mask, so coloured text stays protected and later edits are
        // still reported.
        cf.dwMask = CFM_COLOR | CFM_BOLD;
        cf.crTextColor = style.color;
        cf.dwEffects = style.bBold ? CFE_BOLD : 0;
        SetSelectionCharFormat(cf);
    };
    int nPlain = 0; // start of the plain text not yet styled
    // Tokens must come in ascending order, as the gap before each one is styled plain. In "x = 5;"
    // the number covers 4 to 5: 0 to 4 becomes plain first, and the closing call after the loop
    // handles 5 to 6.
    const auto token = [&](int nFrom, int nTo, const CTextStyle& style) {
        applyStyle(nPlain, nFrom, kPlain);
        applyStyle(nFrom, nTo, style);
        nPlain = nTo;
    };
    // The end of a block comment whose search starts at nFrom.
    const auto commentEnd = [&](int nFrom) {
        const char* pEnd = std::strstr(psz + nFrom, "*/");
        if (pEnd == nullptr) {
            bOutside = false;
            return n;
        }
        return static_cast<int>(pEnd - psz) + 2;
    };

    int i = 0;
    if (bInComment) {
        i = commentEnd(0);
        token(0, i, kComment);
    }
    while (i < n) {
        const auto c = static_cast<unsigned char>(psz[i]);
        const char next = i + 1 < n ? psz[i + 1] : '\0';
        if (c == '/' && next == '*') {
            // The search starts at the asterisk, so "/*/" is a whole comment.
            const int nTo = commentEnd(i + 1);
            token(i, nTo, kComment);
            i = nTo;
        } else if (c == '/' && next == '/') {
            int nTo = i;
            while (nTo < n && psz[nTo] != '\r' && psz[nTo] != '\n')
                ++nTo;
            token(i, nTo, kComment);
            i = nTo;
        } else if (c == '"') {
            int nTo = i + 1;
            while (nTo < n) {
                if (psz[nTo] == '"' && psz[nTo - 1] != '\\') {
                    ++nTo;
                    break;
                }
                // A string left open ends with its line, so a missing quote does not colour the
                // lines below.
                if (psz[nTo] == '\r' || psz[nTo] == '\n')
                    break;
                ++nTo;
            }
            token(i, nTo, kString);
            i = nTo;
        } else if (std::isdigit(c) != 0) {
            int nTo = i + 1;
            // A hexadecimal prefix is not part of a number: "0x1F" is 0 and a word.
            if (!(c == '0' && (next == 'x' || next == 'X'))) {
                char* pEnd = nullptr;
                std::strtod(psz + i, &pEnd);
                // strtod takes fractions and exponents, so "1.5e-3" is one number; in "10L" it
                // stops before the L, which is then read as a word. The maximum guarantees that
                // the loop advances.
                nTo = std::max(nTo, static_cast<int>(pEnd - psz));
            }
            nTo = std::min(nTo, n);
            token(i, nTo, kNumber);
            i = nTo;
        } else if (IsWordStart(c)) {
            int nTo = i + 1;
            while (nTo < n && IsWordPart(static_cast<unsigned char>(psz[nTo])))
                ++nTo;
            const CString strWord(psz + i, nTo - i);
            if (IsKeyword(strWord))
                token(i, nTo, kKeyword);
            else if (IsConstant(strWord))
                token(i, nTo, kConstant);
            // An ordinary word is skipped without a token and stays in the pending plain run.
            // Taking words whole also keeps the "int" in "print" from matching.
            i = nTo;
        } else {
            ++i;
        }
    }
    // Styles what follows the last token, or the whole range if there was none, which also removes
    // colours left from earlier text.
    applyStyle(nPlain, n, kPlain);
    m_bColoring = bWasColoring;
    return bOutside;
}

bool CCodeEditorBase::IsOutsideBlockComment(int nLine)
{
    if (nLine <= 0)
        return true;
    const int nLineStart = LineIndex(nLine);
    if (nLineStart <= 1)
        return true;
    CString strBefore;
    GetTextRange(0, nLineStart, strBefore);
    const char* psz = strBefore;
    for (int i = strBefore.GetLength() - 2; i >= 0; --i) {
        if (psz[i] == '*' && psz[i + 1] == '/')
            return true;
        if (psz[i] != '/' || psz[i + 1] != '*')
            continue;
        if (i == 0)
            return false;
        // Two slashes earlier on the same line (the slash of "/*" counting
        // as the second) make it part of a line comment.
        int nLineBegin = i;
        while (nLineBegin > 0 && psz[nLineBegin - 1] != '\r' && psz[nLineBegin - 1] != '\n')
            --nLineBegin;
        bool bHidden = false;
        for (int k = nLineBegin; k < i && !bHidden; ++k)
            bHidden = psz[k] == '/' && psz[k + 1] == '/';
        if (!bHidden)
            return false;
    }
    return true;
}

void CCodeEditorBase::ColorizeLines(long nStart, long nEnd)
{
    long nSelStart = 0;
    long nSelEnd = 0;
    GetSel(nSelStart, nSelEnd);
    const bool bWasColoring = m_bColoring;
    m_bColoring = true;
    const int nCount = GetLineCount();
    const int nFirst = LineFromChar(nStart);
    int nLast = LineFromChar(nEnd);
    if (m_bCommentEnd) {
        // Closing a comment can free text far below the edit that was coloured as comment, and the
        // usual stop at the edit's last line would leave it green. The flag serves one colouring.
        m_bCommentEnd = false;
        nLast = nCount - 1;
    }
    bool bOutside = IsOutsideBlockComment(nFirst);
    for (int nLine = nFirst; nLine < nCount; ++nLine) {
        const long nLineStart = LineIndex(nLine);
        const long nLength = LineLength(static_cast<int>(nLineStart)); // a character of the line
        // Empty lines are skipped so that bOutside keeps its value; ColorizeRange would answer
        // true and end an open comment too early.
        if (nLength > 0)
            bOutside = ColorizeRange(nLineStart, nLineStart + nLength, !bOutside);
        // A comment opened on the last edited line carries the loop on until a line closes it or
        // the text ends.
        if (nLine >= nLast && bOutside)
            break;
    }
    // Called before the selection is restored and with m_bColoring still set, so an override may
    // move the selection or change formats without starting another colouring.
    AfterColoring();
    SetSel(nSelStart, nSelEnd);
    m_bColoring = bWasColoring;
}

void CCodeEditorBase::ColorizeAll()
{
    long nSelStart = 0;
    long nSelEnd = 0;
    GetSel(nSelStart, nSelEnd);
    const bool bWasColoring = m_bColoring;
    m_bColoring = true;
    ColorizeRange(0, GetTextLength(), false);
    AfterColoring();
    SetSel(nSelStart, nSelEnd);
    m_bColoring = bWasColoring;
}

void CCodeEditorBase::TrackEdit(UINT nMessage, WPARAM wParam, const CHARRANGE& range)
{
    const EditKind previous = m_editKind;
    bool bKeepRange = false;
    switch (nMessage) {
    case WM_CHAR:
    case EM_REPLACESEL: m_editKind = EditKind::Typing; break;
    case WM_KEYDOWN:
        m_editKind = wParam == VK_BACK ? EditKind::Backspace : wParam == VK_DELETE ? EditKind::Delete : EditKind::Other;
        break;
    case WM_CUT: m_editKind = EditKind::Cut; break;
    case WM_PASTE:
        // OnChange resets the kind, so a cut is still on record here only if no change was handled
        // since. The cut's range is then kept, because OnChange must recolour the place the text
        // left as well as the place it reached.
        m_editKind = previous == EditKind::Cut ? EditKind::PasteAfterCut : EditKind::Paste;
        bKeepRange = m_editKind == EditKind::PasteAfterCut;
        break;
    // A format change is no edit, so it must not replace the kind and range recorded for the edit
    // in progress.
    case EM_SETCHARFORMAT: return;
    default: m_editKind = EditKind::Other; break;
    }
    if (!bKeepRange)
        m_editRange = range;
}

void CCodeEditorBase::OnProtected(NMHDR* pHeader, LRESULT* pResult)
{
    // Every text of this editor is protected: every edit is reported here.
    const auto* pInfo = reinterpret_cast<ENPROTECTED*>(pHeader);
    // The zero result set after this lets the control go ahead with the edit.
    TrackEdit(pInfo->msg, pInfo->wParam, pInfo->chrg);
    *pResult = 0;
}

void CCodeEditorBase::OnChange()
{
    // Set ahead of the m_bColoring test, so a change reported while the editor itself is at work
    // marks the text as changed too, though it is neither recoloured here nor passed to the
    // parent.
    m_bChanged = true;
    if (m_bColoring)
        return;
    // Guards against re-entry if AfterUserChange alters the text.
    m_bColoring = true;
    AfterUserChange();
    m_bColoring = false;
    long nSelStart = 0;
    long nSelEnd = 0;
    GetSel(nSelStart, nSelEnd);
    switch (m_editKind) {
    // After a removal the caret stands where the text was, so the selection's lines are enough.
    case EditKind::None:
    case EditKind::Delete:
    case EditKind::Backspace:
    case EditKind::Cut: ColorizeLines(nSelStart, nSelEnd); break;
    case EditKind::Typing:
    // The recorded start and the present caret enclose the new text: a paste at 50 that leaves the
    // caret at 90 recolours every line from 50 to 90.
    case EditKind::Paste: ColorizeLines(m_editRange.cpMin, nSelEnd); break;
    case EditKind::PasteAfterCut:
        if (nSelStart != nSelEnd) {
            ColorizeLines(nSelStart, nSelEnd);
            // Finds where the moved text came from. Cut from 10 to 15 and now selected at 30 to
            // 35, it left a gap at 10. Cut from 40 to 45 and now at 20 to 25, its five characters
            // push the gap from 40 down to 45, which is cpMax.
            const long nAt = m_editRange.cpMin < nSelStart ? m_editRange.cpMin : m_editRange.cpMax;
            ColorizeLines(nAt, nAt);
        } else {
            ColorizeLines(m_editRange.cpMin, nSelEnd);
        }
        break;
    case EditKind::Other: ColorizeAll(); break;
    }
    // Reset before the parent is told, so a change made by the parent's handler does not reuse
    // this edit's record.
    m_editKind = EditKind::None;
    if (CWnd* pParent = GetParent())
        pParent->SendMessage(WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(), kTextChanged), reinterpret_cast<LPARAM>(m_hWnd));
}

void CCodeEditorBase::OnChar(UINT nChar, UINT, UINT)
{
    // A typed "*/" colours on to the end of the text.
    long nStart = 0;
    long nEnd = 0;
    // The new character will replace the selection, so its neighbours are the character after the
    // end and the one before the start.
    GetSel(nStart, nEnd);
    CString strNear;
    if (nChar == '*')
        GetTextRange(static_cast<int>(nEnd), static_cast<int>(nEnd) + 1, strNear);
    else if (nChar == '/' && nStart > 0)
        GetTextRange(static_cast<int>(nStart) - 1, static_cast<int>(nStart), strNear);
    if ((nChar == '*' && strNear == "/") || (nChar == '/' && strNear == "*"))
        m_bCommentEnd = true;
    // The control inserts the character here, and OnChange can follow from it, so m_bCommentEnd
    // has to be set by now.
    Default();
}

void CCodeEditorBase::OnRButtonUp(UINT, CPoint point)
{
    Default();
    CMenu menu;
    CResScope resources(m_menuResources);
    if (!menu.LoadMenu(m_nContextMenu))
        return;
    CMenu* pPopup = menu.GetSubMenu(0);
    if (pPopup == nullptr)
        return;
    XUMfc::UpdateCmdUI(pPopup, this);
    // The mouse message gives client coordinates, while TrackPopupMenu expects screen coordinates.
    ClientToScreen(&point);
    pPopup->TrackPopupMenu(TPM_LEFTALIGN | TPM_RIGHTBUTTON, point.x, point.y, this);
}

void CCodeEditorBase::OnEditClear()
{
    long nStart = 0;
    long nEnd = 0;
    GetSel(nStart, nEnd);
    // With nothing selected, the command removes the character after the caret, as the Delete key
    // does.
    if (nStart == nEnd)
        SetSel(nStart, nStart + 1);
    Clear();
}

void CCodeEditorBase::OnEditCopy()
{
    Copy();
}

void CCodeEditorBase::OnEditCut()
{
    Cut();
}

void CCodeEditorBase::OnEditPaste()
{
    // Goes through the virtual PasteText, so a derived editor can change what the paste command
    // inserts.
    PasteText();
}

void CCodeEditorBase::PasteText()
{
    Paste();
}

void CCodeEditorBase::OnEditUndo()
{
    Undo();
}

void CCodeEditorBase::OnSelectAll()
{
    SetSel(0, -1);
}

void CCodeEditorBase::OnColorize()
{
    // The parent gets no change notice from this, because ColorizeAll holds m_bColoring while it
    // applies the formats.
    ColorizeAll();
}

} // namespace suite
