/*
 * Puts a read-only code editor in the place of a dialog's placeholder control, recolours it when
 * its text is set through WM_SETTEXT, and returns that text with LF line ends.
 */
#include <flowconvertapp/ccodeeditor.h>

#include "flowconvertapp_p.h"

#include <afx/crect.h>
#include <afx/winmsg.h>
#include <afx/winstyles.h>

namespace flowconvert {
namespace {

// The groups are separated by two blanks; a word is found as blank, word, blank.
constexpr char kKeywords[] = " int short long double float char boolean byte  void new this try catch throw throws "
                             "return  switch case break default const import package include  class public private "
                             "protected static  if else for while do goto continue  abstract interface extends final "
                             "finally implements instanceof native super ";
constexpr char kConstants[] = " false true null ";

} // namespace

IMPLEMENT_DYNAMIC(CCodeEditor, suite::CCodeEditorBase)

BEGIN_MESSAGE_MAP(CCodeEditor, suite::CCodeEditorBase)
    ON_MESSAGE(WM_SETTEXT, OnSetText)
END_MESSAGE_MAP()

CCodeEditor::CCodeEditor() : CCodeEditorBase(kKeywords, kConstants, kAppResources) {}

CCodeEditor::~CCodeEditor() = default;

bool CCodeEditor::ReplacePlaceholder(CWnd* pParent, UINT nID)
{
    CWnd* pPlaceholder = pParent != nullptr ? pParent->GetDlgItem(nID) : nullptr;
    if (pPlaceholder == nullptr)
        return false;
    // The rectangle has to be read before the placeholder is destroyed. It comes in screen
    // coordinates, while Create needs client coordinates of the parent. A false result after this
    // point leaves the parent without the placeholder.
    CRect rect;
    pPlaceholder->GetWindowRect(&rect);
    pParent->ScreenToClient(&rect);
    pPlaceholder->DestroyWindow();
    if (!Create(WS_CHILD | WS_VISIBLE | WS_BORDER | WS_VSCROLL | WS_HSCROLL | ES_MULTILINE | ES_WANTRETURN |
                    ES_AUTOHSCROLL | ES_AUTOVSCROLL,
                rect, pParent, nID))
        return false;
    SetReadOnly(TRUE);
    return true;
}

CString CCodeEditor::GetText() const
{
    CString strText;
    GetTextRange(0, -1, strText);
    // CRLF pairs must go first: if lone CRs were replaced before them, "a\r\nb" would become
    // "a\n\nb".
    strText.Replace("\r\n", "\n");
    strText.Replace("\r", "\n");
    return strText;
}

LRESULT CCodeEditor::OnSetText(WPARAM, LPARAM)
{
    // The default handling stores the new text first, so ColorizeAll works on that and not on the
    // old text.
    const LRESULT result = Default();
    ColorizeAll();
    return result;
}

} // namespace flowconvert
