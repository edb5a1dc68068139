/*
 * Edits one scenario's description and definitions in a modal dialog. Load reads both texts from
 * the application into the controls and Apply writes both back; in between, the controls alone
 * hold the edits. Closing does not write them.
 */
#include <flowconvertapp/cdlgscenariodefinition.h>
#include <flowconvertapp/cscneditapp.h>

#include "flowconvertapp_p.h"
#include "flowconvertres.h"

#include <utils/childplace.h>

#include <afx/crect.h>
#include <afx/winmsg.h>

#include <QWidget>

namespace flowconvert {
namespace {

constexpr int kGap = 6;

} // namespace

BEGIN_MESSAGE_MAP(CDlgScenarioDefinition, CDialog)
    ON_BN_CLICKED(kApply, OnApplyButton)
    ON_BN_CLICKED(kReload, OnReloadButton)
    ON_BN_CLICKED(kClose, OnCloseButton)
    ON_WM_SIZE()
END_MESSAGE_MAP()

CDlgScenarioDefinition::CDlgScenarioDefinition(const CString& strScenario, CWnd* pParentWnd)
    : CDialog(kTemplate, pParentWnd),
      m_strScenario(strScenario)
{}

CDlgScenarioDefinition::~CDlgScenarioDefinition() = default;

BOOL CDlgScenarioDefinition::OnInitDialog()
{
    CDialog::OnInitDialog();
    // Load fills the editor and OnSize does no layout while it has no window, so it must be made
    // before either runs.
    m_editor.ReplacePlaceholder(this, kDefinitions);
    m_editor.SetReadOnly(FALSE);
    if (QWidget* pWidget = GetWidget())
        pWidget->setMinimumSize(kMinWidth, kMinHeight);
    CString strTitle;
    strTitle.Format(AppString(IDS_SCENARIO_DEFINITION_TITLE).GetString(), m_strScenario.GetString());
    SetWindowText(strTitle);
    Load();
    CRect client;
    GetClientRect(&client);
    // Sizes that came before the editor existed were skipped, so the layout is done once here.
    OnSize(0, client.Width(), client.Height());
    return TRUE;
}

bool CDlgScenarioDefinition::Load()
{
    CScnEditApp* pApp = CScnEditApp::GetApp();
    CString strDescription;
    CString strDefinitions;
    // A failed read leaves the controls as they were.
    if (pApp == nullptr || !pApp->ReadScenarioDefinition(m_strScenario, strDescription, strDefinitions))
        return false;
    // The dialog may have gone during the read, and its controls are then not touched.
    if (GetSafeHwnd() == nullptr)
        return false;
    SetDlgItemText(kDescription, strDescription);
    m_editor.SetWindowText(strDefinitions);
    return true;
}

bool CDlgScenarioDefinition::Apply()
{
    CScnEditApp* pApp = CScnEditApp::GetApp();
    CString strDescription;
    GetDlgItemText(kDescription, strDescription);
    // Both texts are written together, whichever of them was edited.
    return pApp != nullptr && pApp->WriteScenarioDefinition(m_strScenario, strDescription, m_editor.GetText());
}

void CDlgScenarioDefinition::OnApplyButton()
{
    Apply();
}

void CDlgScenarioDefinition::OnReloadButton()
{
    // Unsaved text is replaced by what is read, without a question.
    Load();
}

void CDlgScenarioDefinition::OnCloseButton()
{
    // Edits not yet applied are dropped without a question.
    EndDialog(IDCANCEL);
}

void CDlgScenarioDefinition::OnSize(UINT nType, int cx, int cy)
{
    CDialog::OnSize(nType, cx, cy);
    CWnd* pDescription = GetDlgItem(kDescription);
    CWnd* pApply = GetDlgItem(kApply);
    CWnd* pReload = GetDlgItem(kReload);
    CWnd* pClose = GetDlgItem(kClose);
    if (pDescription == nullptr || pApply == nullptr || pReload == nullptr || pClose == nullptr ||
        m_editor.GetSafeHwnd() == nullptr || cx <= 0 || cy <= 0)
        return;
    // The description's left edge is the margin all round.
    const CRect description = ChildRectOf(*this, pDescription);
    const int m = description.left;
    pDescription->MoveWindow(m, description.top, cx - 2 * m, description.Height());
    // The buttons at the bottom, Reload in the middle.
    const CRect button = ChildRectOf(*this, pApply);
    const int nTop = cy - m - button.Height();
    // The three buttons share Apply's size. With cx 400 and a width of 80 this is 160, which puts
    // Apply at 74 and Close at 246.
    const int nReloadLeft = (cx - button.Width()) / 2;
    pApply->MoveWindow(nReloadLeft - kGap - button.Width(), nTop, button.Width(), button.Height());
    pReload->MoveWindow(nReloadLeft, nTop, button.Width(), button.Height());
    pClose->MoveWindow(nReloadLeft + button.Width() + kGap, nTop, button.Width(), button.Height());
    // The definitions fill the rest, down to the margin above the buttons.
    const CRect editor = ChildRectOf(*this, &m_editor);
    const int nHeight = nTop - m - editor.top;
    // In a very low window the height would be zero or negative: with nTop 90, a margin of 10 and
    // the editor's top at 100 it is -20, and 1 is used.
    m_editor.MoveWindow(m, editor.top, cx - 2 * m, nHeight > 1 ? nHeight : 1);
}

} // namespace flowconvert
