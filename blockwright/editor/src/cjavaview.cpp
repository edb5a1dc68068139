/*
 * Shows a document's Java code in a rich edit control, colours it and lets it be edited unless it
 * is read-only. OnUpdate fetches the code and puts it in through SetCode; later edits come back as
 * change notifications to OnChange, which compares the text with the copy in m_strLastText, finds
 * the changed stretch and has RecolourRange colour the lines it touches. Colouring works through
 * the control's selection and sets off notifications itself, so m_bColouring and m_bSettingText
 * must be raised around such work. m_bReadOnly is tested by the editing handlers and also applied
 * to the control.
 */
#include <blockwright/cjavaview.h>

#include <blockwright/cdlgexpbuilder.h>

#include <blockwright/aemessages.h>
#include <blockwright/blockwright.h>
#include <blockwright/cactivitydoc.h>
#include <blockwright/cdlggoto.h>
#include <blockwright/cjavasyntax.h>
#include <blockwright/editorresources.h>
#include <blockwright/csessionprofile.h>
#include <blockwright/javadelimiters.h>

#include <afx/ccmdui.h>
#include <afx/cdc.h>
#include <afx/cframewnd.h>
#include <afx/msgbox.h>
#include <afx/winmsg.h>

#include "../../res/blockwrightres.h"

#include <algorithm>
#include <cstdio>
#include <vector>

namespace blockwright {

namespace {

// The text's character set in the rich edit's default format (Eastern European).
constexpr BYTE kCodeCharSet = 238;
// The default face's height: 10 points.
constexpr LONG kCodeHeightTwips = 200;
// PARAFORMAT's rgxTabs holds 32 entries; a larger value here would make ApplyTabSize write past
// its end.
constexpr int kTabStops = 32;

// Positions of the rich edit for byte offsets of text taken from it: one a
// character, two for a character outside the basic plane (as the control counts).
std::vector<long> PositionsOfBytes(const CString& strText, long nBase)
{
    // One entry more than there are bytes, so that an end offset equal to the length can be looked
    // up. A continuation byte gets the position after its character: the three bytes of "aé" with
    // base 10 give 10, 11, 12, and the end gives 12. An offset inside a character therefore maps
    // past it.
    const int length = strText.GetLength();
    std::vector<long> positions(static_cast<std::size_t>(length) + 1);
    long position = nBase;
    for (int i = 0; i < length; ++i) {
        positions[static_cast<std::size_t>(i)] = position;
        const auto byte = static_cast<unsigned char>(strText[i]);
        if ((byte & 0xC0) != 0x80)
            position += byte >= 0xF0 ? 2 : 1;
    }
    positions[static_cast<std::size_t>(length)] = position;
    return positions;
}

} // namespace

// Commands that change the text are routed to handlers which look at m_bReadOnly first; messages
// with no entry here go on to CRichEditView.
IMPLEMENT_DYNCREATE(CJavaView, CRichEditView)

BEGIN_MESSAGE_MAP(CJavaView, CRichEditView)
    ON_WM_CREATE()
    ON_WM_CHAR()
    ON_WM_KEYDOWN()
    ON_CONTROL_REFLECT(EN_CHANGE, OnChange)
    ON_COMMAND(ID_EDIT_UNDO, OnEditUndo)
    ON_UPDATE_COMMAND_UI(ID_EDIT_UNDO, OnUpdateEditUndo)
    ON_COMMAND(ID_EDIT_REDO, OnEditRedo)
    ON_UPDATE_COMMAND_UI(ID_EDIT_REDO, OnUpdateEditRedo)
    ON_COMMAND(ID_EDIT_CUT, OnEditCut)
    ON_UPDATE_COMMAND_UI(ID_EDIT_CUT, OnUpdateEditCut)
    ON_COMMAND(ID_EDIT_COPY, OnEditCopy)
    ON_UPDATE_COMMAND_UI(ID_EDIT_COPY, OnUpdateEditCopy)
    ON_COMMAND(ID_EDIT_PASTE, OnEditPaste)
    ON_UPDATE_COMMAND_UI(ID_EDIT_PASTE, OnUpdateEditPaste)
    ON_COMMAND(ID_EDIT_SELECT_ALL, OnEditSelectAll)
    ON_UPDATE_COMMAND_UI(ID_EDIT_SELECT_ALL, OnUpdateAlways)
    ON_COMMAND(ID_AE_DELETE, OnDeleteSelection)
    ON_UPDATE_COMMAND_UI(ID_AE_DELETE, OnUpdateEditable)
    ON_COMMAND(ID_EDIT_FIND, OnEditFind)
    ON_UPDATE_COMMAND_UI(ID_EDIT_FIND, OnUpdateAlways)
    ON_COMMAND(ID_EDIT_REPLACE, OnEditReplaceIfEditable)
    ON_UPDATE_COMMAND_UI(ID_EDIT_REPLACE, OnUpdateEditable)
    ON_COMMAND(ID_AE_EXPBUILDER, OnExpressionBuilder)
    ON_UPDATE_COMMAND_UI(ID_AE_EXPBUILDER, OnUpdateEditable)
    ON_COMMAND(ID_AE_GOTOLINE, OnGotoLine)
    ON_UPDATE_COMMAND_UI(ID_AE_GOTOLINE, OnUpdateAlways)
    ON_COMMAND(ID_AE_CHECKDELIMITERS, OnCheckDelimiters)
    ON_UPDATE_COMMAND_UI(ID_AE_CHECKDELIMITERS, OnUpdateAlways)
    ON_COMMAND(ID_FILE_PRINT, OnFilePrint)
    ON_COMMAND(ID_FILE_PRINT_PREVIEW, OnFilePrintPreview)
    ON_UPDATE_COMMAND_UI(ID_INDICATOR_AE_LINECOL, OnUpdateLineColumn)
END_MESSAGE_MAP()

CJavaView::CJavaView()
    : m_strKeywords(CJavaSyntax::GetKeywordList()),
      m_strConstantWords(CJavaSyntax::GetConstantWordList())
{
    // In twips: one inch on each side of the printed page.
    m_rectMargin = CRect(1440, 1440, 1440, 1440);
    // Without wrapping, a line of the control is a line of the code. GotoLine, the line indicator
    // and the line-by-line colouring all count on that.
    m_nWordWrap = WrapNone;
}

CJavaView::~CJavaView() = default;

CActivityDoc* CJavaView::GetActivityDoc() const
{
    // Null when there is no document or it is of another class; callers must test for it.
    return dynamic_cast<CActivityDoc*>(GetDocument());
}

int CJavaView::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    if (CRichEditView::OnCreate(lpCreateStruct) == -1)
        return -1;
    WrapChanged();
    CRichEditCtrl& ctrl = GetRichEditCtrl();
    CHARFORMAT cf{};
    cf.cbSize = sizeof(cf);
    // CFM_BOLD is in the mask while dwEffects stays zero, so the default text is explicitly not
    // bold.
    cf.dwMask = CFM_FACE | CFM_SIZE | CFM_CHARSET | CFM_BOLD;
    const CString face = LoadResString(IDS_FONT_JAVACODE_FACE);
    std::snprintf(cf.szFaceName, sizeof(cf.szFaceName), "%s", face.IsEmpty() ? "Courier New" : face.GetString());
    cf.yHeight = kCodeHeightTwips;
    cf.bCharSet = kCodeCharSet;
    ctrl.SetDefaultCharFormat(cf);
    // Without ENM_CHANGE the control sends no EN_CHANGE, and OnChange would never run.
    ctrl.SetEventMask(ENM_CHANGE | ENM_SELCHANGE);
    ApplyTabSize();
    SetReadOnly(m_bReadOnly);
    return 0;
}

void CJavaView::OnInitialUpdate()
{
    CRichEditView::OnInitialUpdate();
    ApplyCodeFont();
    ModifyStyleEx(0, WS_EX_CLIENTEDGE, SWP_FRAMECHANGED);
    SetReadOnly(m_bReadOnly);
}

void CJavaView::OnDraw(CDC* pDC)
{
    if (pDC)
        pDC->TextOut(30, 30, "Java Code.");
}

// ---------------------------------------------------------------------------
// Text, font, tabs and the read-only state

void CJavaView::Clear()
{
    // Leaves the view empty and read-only, so a caller that wants editing must call
    // SetReadOnly(false) afterwards. The flag is raised because SetWindowText notifies while it
    // runs, and OnChange would take the clearing for a user's edit and mark the document modified.
    CRichEditCtrl& ctrl = GetRichEditCtrl();
    m_bSettingText = true;
    ctrl.SetWindowText("");
    m_bSettingText = false;
    m_strLastText.Empty();
    m_bColouring = false;
    SetReadOnly(true);
    ctrl.SetSel(0, 0);
    ctrl.EmptyUndoBuffer();
    ctrl.SetModify(FALSE);
}

void CJavaView::SetCode(const CString& strCode)
{
    CRichEditCtrl& ctrl = GetRichEditCtrl();
    m_bSettingText = true;
    ctrl.SetWindowText(strCode);
    m_bSettingText = false;
    // Read back from the control instead of copied from strCode: OnChange compares with
    // GetPlainText, so any conversion of line breaks has to be present on both sides.
    m_strLastText = GetPlainText();
    ApplyTabSize();
    RecolourAll();
    ctrl.SetSel(0, 0);
    // Done last, so that undo can neither bring back the previous text nor step through the
    // formatting above.
    ctrl.EmptyUndoBuffer();
}

void CJavaView::GetCode(CString& strCode) const
{
    // Hands out the code with "\n" line breaks, whatever pairs GetWindowText wrote.
    CString text;
    GetRichEditCtrl().GetWindowText(text);
    text.Replace("\r\n", "\n");
    strCode = text;
}

CString CJavaView::GetPlainText() const
{
    // Offsets in this text are turned into control positions by PositionsOfBytes, so it is taken
    // as a text range, with the control's own line breaks, and not through GetWindowText as in
    // GetCode.
    CString text;
    GetRichEditCtrl().GetTextRange(0, -1, text);
    return text;
}

void CJavaView::SetReadOnly(bool bReadOnly)
{
    // The flag is stored before the window is tested, so this may be called early; OnCreate
    // applies the stored value once the control exists.
    m_bReadOnly = bReadOnly;
    if (GetSafeHwnd() == nullptr)
        return;
    CRichEditCtrl& ctrl = GetRichEditCtrl();
    // The control is locked as well, so no way around the view's own checks
    // (a drop, a middle-button paste) changes generated code.
    ctrl.SetReadOnly(bReadOnly ? TRUE : FALSE);
    // The first argument selects the system colour, in which case READONLY_BACKGROUND is ignored.
    ctrl.SetBackgroundColor(bReadOnly ? FALSE : TRUE, READONLY_BACKGROUND);
}

void CJavaView::ApplyCodeFont()
{
    CSessionProfile* pProfile = GetSessionProfile();
    const CEditorFont* pFont = pProfile != nullptr ? pProfile->GetJavaCodeFont() : nullptr;
    // With no profile, face or window the default format set in OnCreate stays in force.
    if (pFont == nullptr || pFont->face.IsEmpty() || GetSafeHwnd() == nullptr)
        return;
    CHARFORMAT cf{};
    cf.cbSize = sizeof(cf);
    // A height of zero or less leaves CFM_SIZE out of the mask, so the present size is kept and
    // yHeight is ignored.
    cf.dwMask = CFM_FACE | (pFont->height > 0 ? CFM_SIZE : 0);
    std::snprintf(cf.szFaceName, sizeof(cf.szFaceName), "%s", pFont->face.GetString());
    // The height is in pixels of a 96-dot inch: 15 twips each.
    cf.yHeight = pFont->height * 15;
    GetRichEditCtrl().SetDefaultCharFormat(cf);
    // Tab stops are measured from the font's average character width, so they are out of date once
    // the font changes.
    ApplyTabSize();
    RecolourAll();
}

void CJavaView::ApplyTabSize()
{
    if (GetSafeHwnd() == nullptr)
        return;
    CSessionProfile* pProfile = GetSessionProfile();
    // Four columns without a profile; a stored value is forced into 1 to 20, so the stops always
    // advance.
    const int tabSize = std::clamp(pProfile != nullptr ? pProfile->GetJavaTabSize() : 4, 1, 20);
    CRichEditCtrl& ctrl = GetRichEditCtrl();
    // The average character width of the code font.
    CHARFORMAT cf{};
    cf.cbSize = sizeof(cf);
    ctrl.GetDefaultCharFormat(cf);
    // These stand if no device context or font can be had.
    int averageWidth = 8;
    int dpi = 96;
    if (CDC* pDC = GetDC()) {
        CFont font;
        // CreatePointFont wants tenths of a point and a twip is a twentieth, hence the halving:
        // 200 twips become 100, which is 10 points. The floor of 10 is one point.
        if (font.CreatePointFont(std::max<int>(10, cf.yHeight / 2), cf.szFaceName, pDC)) {
            CFont* pOld = pDC->SelectObject(&font);
            TEXTMETRIC tm{};
            if (pDC->GetTextMetrics(&tm) && tm.tmAveCharWidth > 0)
                averageWidth = tm.tmAveCharWidth;
            // The old font goes back in before the local one is destroyed, as GDI must not delete
            // a font that is still selected.
            pDC->SelectObject(pOld);
        }
        dpi = std::max(1, pDC->GetDeviceCaps(LOGPIXELSX));
        ReleaseDC(pDC);
    }
    PARAFORMAT pf{};
    pf.cbSize = sizeof(pf);
    pf.dwMask = PFM_TABSTOPS;
    pf.cTabCount = kTabStops;
    // Stops are in twips, 1440 to the inch. With a tab size of 4, a width of 8 pixels and 96 dpi
    // they fall at 480, 960, 1440 and so on. Multiplying before dividing keeps the rounding from
    // adding up over the stops.
    for (int i = 1; i <= kTabStops; ++i)
        pf.rgxTabs[i - 1] = i * tabSize * averageWidth * 1440 / dpi;
    long start = 0, end = 0;
    ctrl.GetSel(start, end);
    // The old value is put back at the end, not false, so that the call can be nested inside other
    // work that holds the flag. The paragraph format applies to the selection, so all the text is
    // selected for a moment and the user's selection restored.
    const bool bColouring = m_bColouring;
    m_bColouring = true;
    ctrl.HideSelection(TRUE, FALSE);
    ctrl.SetSel(0, -1);
    ctrl.SetParaFormat(pf);
    ctrl.SetSel(start, end);
    ctrl.HideSelection(FALSE, FALSE);
    m_bColouring = bColouring;
}

void CJavaView::GotoLine(int nLine)
{
    CRichEditCtrl& ctrl = GetRichEditCtrl();
    // nLine counts from zero. The inner max keeps the upper bound from falling below the lower
    // one, which std::clamp does not allow.
    nLine = std::clamp(nLine, 0, std::max(0, ctrl.GetLineCount() - 1));
    ctrl.LineScroll(nLine - ctrl.GetFirstVisibleLine());
    const int index = ctrl.LineIndex(nLine);
    if (index >= 0)
        ctrl.SetSel(index, index);
}

bool CJavaView::FindReplace(const tagCAEFRAGFINDREPLACE& record)
{
    // Action 0 finds the next occurrence, 1 replaces the current one and then finds the next, 2
    // replaces all. For 0 and 1 the result says whether an occurrence is now selected; for 2 it is
    // true whenever the code may be edited, even if nothing matched. On read-only code action 1
    // only searches.
    CRichEditCtrl& ctrl = GetRichEditCtrl();
    const BOOL bCase = record.bMatchCase ? TRUE : FALSE;
    if (record.nAction == 2) {
        if (m_bReadOnly)
            return false;
        ctrl.SetSel(0, -1);
        OnReplaceAll(record.strFind, record.strReplace, bCase, FALSE);
        return true;
    }
    if (record.nAction != 0 && record.nAction != 1)
        return false;
    // From the start: the search begins at the top; nothing is replaced then,
    // as no occurrence is current yet.
    if (record.bFromStart)
        ctrl.SetSel(0, 0);
    long start = 0, end = 0;
    ctrl.GetSel(start, end);
    // Only a selection that is an occurrence is replaced (never a selection of
    // the user's that holds something else).
    if (record.nAction == 1 && !m_bReadOnly && start != end) {
        FINDTEXTEX current{};
        current.lpstrText = record.strFind.GetString();
        current.chrg = CHARRANGE{static_cast<LONG>(start), static_cast<LONG>(end)};
        // Both ends must agree. Searching for "int" with 4-7 selected finds 4-7 and replaces it;
        // with "int x" selected at 4-9 the match ends at 7, so the selection is left alone.
        if (!record.strFind.IsEmpty() && ctrl.FindText(FR_DOWN | (bCase ? FR_MATCHCASE : 0), &current) == start &&
            current.chrgText.cpMax == end) {
            ctrl.ReplaceSel(record.strReplace, TRUE);
            // The caret now stands after the inserted text, and the search below goes on from
            // there. A replacement that contains the search text is thus not found again.
            ctrl.GetSel(start, end);
        }
    }
    FINDTEXTEX find{};
    find.lpstrText = record.strFind.GetString();
    // The -1 means up to the end of the text. The search does not wrap round to the top.
    find.chrg = CHARRANGE{static_cast<LONG>(end), -1};
    if (record.strFind.IsEmpty() || ctrl.FindText(FR_DOWN | (bCase ? FR_MATCHCASE : 0), &find) < 0) {
        // The selection collapses to its end, so a failed search leaves no text selected that
        // looks like a match.
        ctrl.SetSel(end, end);
        return false;
    }
    ctrl.SetSel(find.chrgText);
    return true;
}

// ---------------------------------------------------------------------------
// Colouring

bool CJavaView::ColourLine(long nStart, long nEnd, bool bStartsInComment)
{
    // An empty range reports "outside" whatever bStartsInComment says, so callers that carry the
    // state from line to line must skip empty lines. The range may span many lines, as in
    // RecolourAll. The control's selection is left on the last span; saving and restoring it is
    // the caller's job.
    if (nStart >= nEnd)
        return true;
    CRichEditCtrl& ctrl = GetRichEditCtrl();
    const bool bColouring = m_bColouring;
    m_bColouring = true;
    CString text;
    ctrl.GetTextRange(static_cast<int>(nStart), static_cast<int>(nEnd), text);
    std::vector<CJavaSyntax::Span> spans;
    const bool outside = CJavaSyntax::Colour(text.GetString(), text.GetLength(), bStartsInComment, spans);
    // Spans count bytes while the control counts characters, so each span is translated before it
    // is selected.
    const std::vector<long> positions = PositionsOfBytes(text, nStart);
    for (const CJavaSyntax::Span& span : spans) {
        const COLORREF colour = CJavaSyntax::GetColour(span.m_style);
        const bool bold = CJavaSyntax::IsBold(span.m_style);
        ctrl.SetSel(positions[static_cast<std::size_t>(span.m_nStart)],
                    positions[static_cast<std::size_t>(span.m_nEnd)]);
        CHARFORMAT cf{};
        cf.cbSize = sizeof(cf);
        // On return dwMask holds only the attributes that are the same throughout the selection. A
        // run of mixed colours lacks CFM_COLOR and so is formatted again.
        ctrl.GetSelectionCharFormat(cf);
        // A run that already has its colour and weight is left alone.
        if ((cf.dwMask & CFM_COLOR) && (cf.dwMask & CFM_BOLD) && !(cf.dwEffects & CFE_AUTOCOLOR) &&
            cf.crTextColor == colour && ((cf.dwEffects & CFE_BOLD) != 0) == bold)
            continue;
        cf.dwMask = CFM_COLOR | CFM_BOLD;
        cf.dwEffects = bold ? CFE_BOLD : 0;
        cf.crTextColor = colour;
        ctrl.SetSelectionCharFormat(cf);
    }
    m_bColouring = bColouring;
    return outside;
}

bool CJavaView::IsOutsideComment(int nLine) const
{
    CRichEditCtrl& ctrl = GetRichEditCtrl();
    const int start = ctrl.LineIndex(nLine);
    // The first line has nothing before it, and fewer than two characters cannot hold an opening.
    // LineIndex gives -1 for a line that does not exist, which ends here too.
    if (nLine <= 0 || start < 2)
        return true;
    CString before;
    ctrl.GetTextRange(0, start, before);
    return CJavaSyntax::IsOutsideComment(before.GetString(), before.GetLength());
}

bool CJavaView::HasCommentColour(long nPos) const
{
    // Although const, this moves the control's selection to read the format; RecolourRange, which
    // calls it, puts the selection back.
    CRichEditCtrl& ctrl = GetRichEditCtrl();
    ctrl.SetSel(nPos, nPos + 1);
    CHARFORMAT cf{};
    cf.cbSize = sizeof(cf);
    ctrl.GetSelectionCharFormat(cf);
    return !(cf.dwEffects & CFE_AUTOCOLOR) && cf.crTextColor == CJavaSyntax::GetColour(CJavaSyntax::STYLE_COMMENT);
}

void CJavaView::RecolourRange(long nStart, long nEnd)
{
    CRichEditCtrl& ctrl = GetRichEditCtrl();
    const bool bColouring = m_bColouring;
    m_bColouring = true;
    long selStart = 0, selEnd = 0;
    ctrl.GetSel(selStart, selEnd);
    // Painting is off while the selection jumps from run to run, which would flicker otherwise.
    // The Invalidate at the end is needed because nothing drawn meanwhile reached the screen.
    SetRedraw(FALSE);
    ctrl.HideSelection(TRUE, FALSE);
    const int lineCount = ctrl.GetLineCount();
    // The ends may come in either order. Whole lines are coloured, so even an empty range, as a
    // deletion leaves, refreshes the line it lies on.
    const int firstLine = ctrl.LineFromChar(std::min(nStart, nEnd));
    const int lastLine = ctrl.LineFromChar(std::max(nStart, nEnd));
    // The state before the first line is worked out from the text above it; from there on each
    // line's result feeds the next.
    bool inside = !IsOutsideComment(firstLine);
    for (int line = firstLine; line <= lastLine && line < lineCount; ++line) {
        const long start = ctrl.LineIndex(line);
        const long length = ctrl.LineLength(static_cast<int>(start));
        // An empty line must not reach ColourLine: its "outside" result would end a block comment
        // that runs across a blank line.
        if (length > 0)
            inside = !ColourLine(start, start + length, inside);
    }
    // Beyond the change: the lines whose block-comment state it changed,
    // those now inside a comment and those still coloured as if inside one.
    for (int line = lastLine + 1; line < lineCount; ++line) {
        const long start = ctrl.LineIndex(line);
        const long length = ctrl.LineLength(static_cast<int>(start));
        // There is no character whose colour could be tested, and the state passes through
        // unchanged.
        if (length == 0)
            continue;
        // After an opening is typed, inside stays true and lines are coloured until one closes the
        // comment; the scan ends at the next line that does not start in the comment colour. After
        // an opening is deleted, inside is false, and lines are coloured for as long as they still
        // start in that colour. A line that starts with a comment of its own is merely coloured
        // again.
        if (!inside && !HasCommentColour(start))
            break;
        inside = !ColourLine(start, start + length, inside);
    }
    ctrl.SetSel(selStart, selEnd);
    ctrl.HideSelection(FALSE, FALSE);
    SetRedraw(TRUE);
    Invalidate();
    m_bColouring = bColouring;
}

void CJavaView::RecolourAll()
{
    if (GetSafeHwnd() == nullptr)
        return;
    CRichEditCtrl& ctrl = GetRichEditCtrl();
    const bool bColouring = m_bColouring;
    m_bColouring = true;
    long selStart = 0, selEnd = 0;
    ctrl.GetSel(selStart, selEnd);
    SetRedraw(FALSE);
    ctrl.HideSelection(TRUE, FALSE);
    // The whole text goes through as one range starting outside any comment, so no state has to be
    // carried between lines.
    ColourLine(0, ctrl.GetTextLength(), false);
    ctrl.SetSel(selStart, selEnd);
    ctrl.HideSelection(FALSE, FALSE);
    SetRedraw(TRUE);
    Invalidate();
    m_bColouring = bColouring;
}

// The control changed: the text between the part that stayed at its start
// and the part that stayed at its end is what changed, whatever made the
// change (typing, a paste, a drop, undo, a replacement).
void CJavaView::OnChange()
{
    // Formatting and SetWindowText raise the same notification as typing. Without this test
    // colouring would call itself again, and loading code would mark the document modified.
    if (m_bColouring || m_bSettingText)
        return;
    const CString text = GetPlainText();
    if (text == m_strLastText)
        return; // only formats changed
    const int oldLength = m_strLastText.GetLength();
    const int newLength = text.GetLength();
    // "int a;" changed to "int ab;" gives a prefix of 5 and a suffix of 1, so bytes 5 to 6 are the
    // change.
    int prefix = 0;
    while (prefix < oldLength && prefix < newLength && text[prefix] == m_strLastText[prefix])
        ++prefix;
    // Not into the middle of a character.
    while (prefix > 0 && prefix < newLength && (static_cast<unsigned char>(text[prefix]) & 0xC0) == 0x80)
        --prefix;
    // Bounded by what the prefix left over, so the two never overlap: "aa" to "aaa" gives prefix 2
    // and suffix 0. The suffix needs no step back to a character's start, as PositionsOfBytes maps
    // an offset inside a character past its end, and the range then covers the whole character.
    int suffix = 0;
    while (suffix < oldLength - prefix && suffix < newLength - prefix &&
           text[newLength - 1 - suffix] == m_strLastText[oldLength - 1 - suffix])
        ++suffix;
    m_strLastText = text;
    const std::vector<long> positions = PositionsOfBytes(text, 0);
    GetRichEditCtrl().SetModify(TRUE);
    RecolourRange(positions[static_cast<std::size_t>(prefix)], positions[static_cast<std::size_t>(newLength - suffix)]);
    MarkModified();
}

void CJavaView::MarkModified()
{
    if (CActivityDoc* pDoc = GetActivityDoc())
        pDoc->SetModifiedFlag(TRUE);
}

// ---------------------------------------------------------------------------
// Keys and commands

void CJavaView::OnChar(UINT, UINT, UINT)
{
    // Default passes on the message being handled, with its original arguments, so the control
    // does the typing itself.
    if (m_bReadOnly)
        return;
    Default();
}

void CJavaView::OnKeyDown(UINT nChar, UINT, UINT)
{
    // Delete arrives as a key-down and not as a character, so OnChar alone would not stop it.
    // Arrow and paging keys still pass, and read-only code can be browsed.
    if (m_bReadOnly && (nChar == VK_BACK || nChar == VK_DELETE))
        return;
    Default();
}

void CJavaView::OnEditUndo()
{
    // No MarkModified is needed here: the control's change notification leads to OnChange, which
    // does it.
    if (!m_bReadOnly)
        GetRichEditCtrl().Undo();
}

void CJavaView::OnUpdateEditUndo(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(!m_bReadOnly && GetRichEditCtrl().CanUndo());
}

void CJavaView::OnEditRedo()
{
    if (!m_bReadOnly)
        GetRichEditCtrl().Redo();
}

void CJavaView::OnUpdateEditRedo(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(!m_bReadOnly && GetRichEditCtrl().CanRedo());
}

void CJavaView::OnEditCut()
{
    if (m_bReadOnly)
        return;
    GetRichEditCtrl().Cut();
    MarkModified();
}

void CJavaView::OnUpdateEditCut(CCmdUI* pCmdUI)
{
    long start = 0, end = 0;
    GetRichEditCtrl().GetSel(start, end);
    pCmdUI->Enable(!m_bReadOnly && start != end);
}

void CJavaView::OnEditCopy()
{
    // Copying changes nothing, so it is open to read-only code as well.
    GetRichEditCtrl().Copy();
}

void CJavaView::OnUpdateEditCopy(CCmdUI* pCmdUI)
{
    long start = 0, end = 0;
    GetRichEditCtrl().GetSel(start, end);
    pCmdUI->Enable(start != end);
}

void CJavaView::OnEditPaste()
{
    if (m_bReadOnly)
        return;
    GetRichEditCtrl().Paste();
    MarkModified();
}

void CJavaView::OnUpdateEditPaste(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(!m_bReadOnly && GetRichEditCtrl().CanPaste());
}

void CJavaView::OnEditSelectAll()
{
    GetRichEditCtrl().SetSel(0, -1);
}

void CJavaView::OnDeleteSelection()
{
    if (m_bReadOnly)
        return;
    CRichEditCtrl& ctrl = GetRichEditCtrl();
    long start = 0, end = 0;
    ctrl.GetSel(start, end);
    if (start == end) {
        // The character after the caret; a line break is taken whole.
        CString next;
        // With nothing selected the command works like the Delete key. A caret at 10 before "\r\n"
        // selects 10 to 12, so half a line break is never left behind.
        ctrl.GetTextRange(static_cast<int>(start), static_cast<int>(start + 1), next);
        end = start + 1;
        if (next == "\r") {
            ctrl.GetTextRange(static_cast<int>(end), static_cast<int>(end + 1), next);
            if (next == "\n")
                ++end;
        }
        ctrl.SetSel(start, end);
    }
    // OnChange follows from this and marks the document.
    ctrl.Clear();
}

void CJavaView::OnExpressionBuilder()
{
    if (m_bReadOnly)
        return;
    CDlgExpBuilder dialog(this);
    if (dialog.DoModal() != IDOK)
        return;
    // The expression replaces the selection, as one step of undo.
    GetRichEditCtrl().ReplaceSel(dialog.m_strResult, TRUE);
    MarkModified();
}

void CJavaView::OnEditReplaceIfEditable()
{
    if (!m_bReadOnly)
        OnEditReplace();
}

// The replace dialog is modeless and can still be open when OnUpdate switches the view to
// read-only, so testing when it opens is not enough.
void CJavaView::OnReplaceSel(LPCTSTR lpszFind, BOOL bNext, BOOL bCase, BOOL bWord, LPCTSTR lpszReplace)
{
    // Read-only code is searched, never changed.
    if (m_bReadOnly)
        OnFindNext(lpszFind, bNext, bCase, bWord);
    else
        CRichEditView::OnReplaceSel(lpszFind, bNext, bCase, bWord, lpszReplace);
}

// Both FindReplace and the base class's dialog come through here.
void CJavaView::OnReplaceAll(LPCTSTR lpszFind, LPCTSTR lpszReplace, BOOL bCase, BOOL bWord)
{
    if (!m_bReadOnly)
        CRichEditView::OnReplaceAll(lpszFind, lpszReplace, bCase, bWord);
}

void CJavaView::OnUpdateEditable(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(!m_bReadOnly);
}

void CJavaView::OnUpdateAlways(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(TRUE);
}

void CJavaView::OnGotoLine()
{
    CRichEditCtrl& ctrl = GetRichEditCtrl();
    // The dialog counts lines from 1, GotoLine from 0, hence the subtraction after it closes.
    CDlgGoto dlg(this, static_cast<UINT>(std::max(1, ctrl.GetLineCount())));
    INT_PTR result = IDCANCEL;
    {
        // The inner block ends this object's life as soon as the dialog closes; result is declared
        // outside so that it survives.
        CEditorResourceScope resources;
        result = dlg.DoModal();
    }
    if (result == IDOK)
        GotoLine(static_cast<int>(dlg.m_nLine) - 1);
}

void CJavaView::SendOutputLine(const CString& strLine)
{
    CActivityDoc* pDoc = GetActivityDoc();
    CWnd* pHost = pDoc != nullptr ? pDoc->GetHostWnd() : nullptr;
    // With no document or host window the line is dropped silently.
    if (pHost == nullptr || pHost->GetSafeHwnd() == nullptr)
        return;
    const CString name = pDoc->GetFragmentName();
    // The message carries bare pointers into name and strLine. SendMessage returns only after it
    // has been handled, so they stay valid; a posted message would outlive name.
    pHost->SendMessage(WM_AE_OUTPUTTEXT, reinterpret_cast<WPARAM>(name.GetString()),
                       reinterpret_cast<LPARAM>(strLine.GetString()));
}

void CJavaView::OnCheckDelimiters()
{
    CString code;
    // GetCode has already reduced line breaks to "\n", so that is the form the check sees.
    GetCode(code);
    CStringArray details;
    // An empty text counts as balanced.
    const bool balanced = code.IsEmpty() || CheckJavaDelimiters(code, details);
    if (balanced) {
        const CString text = LoadResString(IDS_DELIMITERS_BALANCED);
        AfxMessageBox(text, MB_ICONINFORMATION);
        SendOutputLine(text);
        return;
    }
    const CString heading = LoadResString(IDS_DELIMITERS_UNBALANCED);
    SendOutputLine(heading);
    CString message = heading;
    // Each detail goes both into the one message box and to the host as a line of its own; the
    // host has them all before the box opens and waits.
    for (INT_PTR i = 0; i < details.GetSize(); ++i) {
        message += "\n" + details[i];
        SendOutputLine(details[i]);
    }
    AfxMessageBox(message, MB_ICONWARNING);
}

void CJavaView::OnUpdateLineColumn(CCmdUI* pCmdUI)
{
    CRichEditCtrl& ctrl = GetRichEditCtrl();
    long start = 0, end = 0;
    ctrl.GetSel(start, end);
    const int line = ctrl.LineFromChar(end);
    const long column = end - ctrl.LineIndex(line);
    CString lineText, columnText, text;
    lineText.Format("%d", line + 1);
    columnText.Format("%d", static_cast<int>(column) + 1);
    text.FormatMessage(LoadResString(IDS_AE_LINECOLUMN).GetString(), lineText.GetString(), columnText.GetString());
    pCmdUI->SetText(text);
    pCmdUI->Enable(TRUE);
}

// ---------------------------------------------------------------------------
// Document updates

void CJavaView::OnUpdate(CView* pSender, LPARAM lHint, CObject* pHint)
{
    if (pSender == this)
        return;
    CActivityDoc* pDoc = GetActivityDoc();
    // The order matters: Clear leaves the view read-only, so the document's own state is applied
    // last, and the control's modified mark is reset once the new text is in. A hint that carries
    // an object does not load code here.
    if (lHint == AE_HINT_SHOWCODEUNIT && pHint == nullptr && pDoc != nullptr) {
        Clear();
        SetCode(pDoc->GetJavaCode());
        GetRichEditCtrl().SetModify(FALSE);
        SetReadOnly(pDoc->IsGenerated());
    } else if (lHint == AE_HINT_CLEAR) {
        Clear();
    }
}

} // namespace blockwright
