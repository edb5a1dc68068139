/*
 * Loads and reads the code pane's text and sets its tab width, on top of the suite's colouring
 * editor. SetCode replaces the text, colours it and applies the kept m_nTabSize again; SetTabSize
 * changes that size, and TabStopPixels turns it into pixels.
 */
#include <mapwrightclassicapp/ccodeedit.h>

#include "mapwrightclassicres_p.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QScreen>
#include <QTextEdit>

#include <algorithm>

namespace mapwrightclassic {

namespace {

// The words of the maps' Java code; a word is found as blank, word, blank.
constexpr char kKeywords[] = " int short long double float char boolean byte void new this try catch throw throws "
                             "return switch case break default const import package class public private "
                             "protected static if else for while do goto continue abstract interface extends final "
                             "finally implements instanceof native super synchronized ";
// The outer blanks are needed: without the last one, null would not be found.
constexpr char kConstants[] = " false true null ";

} // namespace

IMPLEMENT_DYNAMIC(CCodeEdit, suite::CCodeEditorBase)

CCodeEdit::CCodeEdit() : CCodeEditorBase(kKeywords, kConstants, kClassicResources) {}

CCodeEdit::~CCodeEdit() = default;

void CCodeEdit::SetCode(const CString& text)
{
    CString shown = text;
    shown.Replace("\r\n", "\n");
    m_bColoring = true;
    SetWindowText(shown);
    m_bColoring = false;
    ColorizeAll();
    SetTabSize(m_nTabSize);
    SetSel(0, 0);
    // Cleared last, so that nothing done above counts as an edit.
    SetModify(FALSE);
    SetChanged(false);
}

CString CCodeEdit::GetCode() const
{
    CString text;
    GetTextRange(0, -1, text);
    // Pairs go first: the other order would turn one "\r\n" into two line ends.
    text.Replace("\r\n", "\n");
    text.Replace("\r", "\n");
    return text;
}

int CCodeEdit::TabStopPixels() const
{
    const QWidget* pWidget = GetWidget();
    const int nBlank = pWidget != nullptr ? QFontMetrics(pWidget->font()).horizontalAdvance(' ') : 7;
    return m_nTabSize * std::max(1, nBlank);
}

void CCodeEdit::SetTabSize(int nBlanks)
{
    // Kept even without a window, for SetCode to apply later; 0 becomes 1 and 50 becomes 20.
    m_nTabSize = std::clamp(nBlanks, 1, 20);
    if (GetSafeHwnd() == nullptr)
        return;
    // Every paragraph's stops, and the distance after the last one.
    const bool bWasColoring = m_bColoring;
    // Setting tab stops must not make unedited code look modified, so the flag is put back below.
    const BOOL bModified = GetModify();
    m_bColoring = true;
    const int nPixels = TabStopPixels();
    // The control reads the stops in twips of the screen's resolution.
    const QScreen* pScreen = QGuiApplication::primaryScreen();
    const double dpi = pScreen != nullptr ? pScreen->logicalDotsPerInchX() : 96.0;
    // With 7-pixel blanks and size 4, 28 pixels at 96 dpi are 420 twips.
    SetTabStopsEvery(nPixels * 1440.0, dpi);
    if (auto* pEdit = qobject_cast<QTextEdit*>(GetWidget()))
        pEdit->setTabStopDistance(nPixels);
    SetModify(bModified);
    m_bColoring = bWasColoring;
}

} // namespace mapwrightclassic
