/*
 * Edits a scenario's definition in three views: a description, a variables grid, and a code editor
 * made of a declarations region and a user section. LoadDefinition fills all of them from the
 * template document, and SaveDefinition collects them and writes them back. The grid is the source
 * of the variables; the editor's declarations are text generated from it, which CopyVariables
 * refreshes on request. m_bVariablesChanged records that the grid has changed since the editor
 * last got its declarations, and it enables the copy button.
 */
#include <flowwrightdialogs/cdlgscenariodefinition.h>

#include <flowwrightdialogs/cflowwrightdialogshost.h>

#include "dialogs_p.h"
#include "flowwrightdialogsres.h"

#include <flowwrightdiagram/cflowwrightdiagramhost.h>
#include <flowwrightmodel/czttemplatedom.h>

#include <utils/childplace.h>

#include <afx/crect.h>
#include <afx/winmsg.h>
#include <afx/winstyles.h>

namespace flowwright {
namespace {

constexpr char kUserSection1[] = "User Section1";
constexpr char kTabularVariables[] = "Tabular variables";
constexpr int kGap = 6;

// Without an installed dialogs host nothing is stored here, while SaveDefinition still writes the
// definition to the document.
void StoreDeclaration(const CString& strText, const CString& strScenario)
{
    if (CFlowwrightDialogsHost* pHost = GetFlowwrightDialogsHost())
        pHost->SetDiagramDeclaration(strText, strScenario);
}

} // namespace

BEGIN_MESSAGE_MAP(CDlgScenarioDefinition, CDialog)
    ON_BN_CLICKED(IDC_DEFINITION_SAVE, OnSave)
    ON_BN_CLICKED(IDC_DEFINITION_RELOAD, OnReload)
    ON_BN_CLICKED(IDC_DEFINITION_CLOSE, OnClose)
    ON_BN_CLICKED(IDC_DEFINITION_COPY_VARIABLES, OnCopyVariables)
    ON_EN_CHANGE(IDC_DEFINITION_DESCRIPTION, OnDescriptionChanged)
    ON_CONTROL(CVariablesGrid::kVariablesChanged, IDC_DEFINITION_VARIABLES, OnVariablesChanged)
    ON_WM_SIZE()
    ON_WM_GETMINMAXINFO()
    ON_WM_DESTROY()
END_MESSAGE_MAP()

CDlgScenarioDefinition::CDlgScenarioDefinition(const CString& strScenario, CWnd* pParent)
    : CDialog(IDD_SCENARIO_DEFINITION, pParent, ResHandle<kFlowwrightDialogsResources>),
      m_strScenario(strScenario)
{}

CDlgScenarioDefinition::~CDlgScenarioDefinition() = default;

BOOL CDlgScenarioDefinition::OnInitDialog()
{
    CDialog::OnInitDialog();
    // A stand-by rectangle for a dialog template without the placeholder; OnSize later corrects
    // everything but its top.
    CRect rect(5, 5, 10, 10);
    if (CWnd* pPlaceholder = GetDlgItem(IDC_DEFINITION_EDITOR)) {
        rect = ChildRectOf(*this, pPlaceholder);
        // The rectangle is read before the placeholder goes, and the placeholder goes before the
        // editor is created, because the editor takes over its control id.
        pPlaceholder->DestroyWindow();
    }
    m_editor.Create(WS_CHILD | WS_VISIBLE | WS_BORDER | WS_VSCROLL | WS_HSCROLL | WS_TABSTOP | ES_MULTILINE |
                        ES_AUTOHSCROLL | ES_AUTOVSCROLL | ES_WANTRETURN,
                    rect, this, IDC_DEFINITION_EDITOR);
    m_variablesGrid.SubclassDlgItem(IDC_DEFINITION_VARIABLES, this);
    m_variablesGrid.SetOwnerWnd(this);
    m_variablesGrid.SetupGrid();
    // Comes after both controls are set up: it returns early without an editor window, and it
    // fills the grid.
    LoadDefinition();
    if (CFlowwrightDiagramHost* pHost = GetFlowwrightDiagramHost())
        pHost->SetHelpWindow(this, 0);
    CRect client;
    GetClientRect(&client);
    // Size messages that arrive before the controls exist are ignored by OnSize, so the first
    // layout is done explicitly.
    OnSize(0, client.Width(), client.Height());
    return TRUE;
}

// Releasing the help window here covers every way the dialog can end, not only the Close button.
void CDlgScenarioDefinition::OnDestroy()
{
    if (CFlowwrightDiagramHost* pHost = GetFlowwrightDiagramHost())
        pHost->SetHelpWindow(nullptr, 0);
    CDialog::OnDestroy();
}

// Returns an index into the editor's regions, or -1. If regions 0 and 2 are of the kind, the first
// is 0 and, with bLast, the result is 2.
int CDlgScenarioDefinition::FindRegion(int nKind, bool bLast) const
{
    int nFound = -1;
    for (int i = 0; i < m_editor.m_regions.GetSize(); ++i) {
        if (m_editor.m_regions[i].m_nKind != nKind)
            continue;
        nFound = i;
        if (!bLast)
            break;
    }
    return nFound;
}

void CDlgScenarioDefinition::EnableCopyButton()
{
    if (CWnd* pButton = GetDlgItem(IDC_DEFINITION_COPY_VARIABLES))
        pButton->EnableWindow(m_bVariablesChanged);
}

// Replaces what the editor, the grid and the description show, so unsaved edits are lost on
// Reload.
void CDlgScenarioDefinition::LoadDefinition()
{
    CFlowwrightDiagramHost* pHost = GetFlowwrightDiagramHost();
    if (pHost == nullptr || m_editor.GetSafeHwnd() == nullptr)
        return;
    CString strCaption;
    strCaption.Format(DialogsString(IDS_SCENARIO_DEFINITION_TITLE), m_strScenario.GetString());
    SetWindowText(strCaption);
    m_editor.m_regions.RemoveAll();
    m_variables.RemoveAll();
    CString strDescription;
    CString strUserSection;
    pHost->GetTemplateDOM().ReadScenarioDefinition(m_strScenario, strDescription, m_variables, strUserSection);
    // The flag silences the change handler while the text is set; the limit is then applied once
    // by the direct call.
    m_bCutting = true;
    SetDlgItemText(IDC_DEFINITION_DESCRIPTION, strDescription);
    m_bCutting = false;
    OnDescriptionChanged();
    // Fills the grid and also yields the declarations text that goes into the first region.
    const CString strDeclarations = m_variablesGrid.LoadVariables(m_variables);
    // The kinds given here matter later: CopyVariables finds the declarations by kind, and
    // SaveDefinition finds the user text by kind and by name.
    CTextRegionData region(kTabularVariables, CTextRegionData::kTabularVariables, strDeclarations, true);
    m_editor.m_regions.Add(region);
    region = CTextRegionData(kUserSection1, CTextRegionData::kUserSection, strUserSection, false);
    m_editor.m_regions.Add(region);
    m_editor.TransferRegions(false);
    // Cleared last, so that a change notice raised while the grid is filled can't leave the copy
    // button enabled.
    m_bVariablesChanged = false;
    EnableCopyButton();
}

// Leaves m_bVariablesChanged alone: the flag tells whether the editor lags behind the grid, not
// whether the document is up to date.
void CDlgScenarioDefinition::SaveDefinition()
{
    CFlowwrightDiagramHost* pHost = GetFlowwrightDiagramHost();
    if (pHost == nullptr || m_editor.GetSafeHwnd() == nullptr)
        return;
    // Brings the editor's text into the regions; without it the loop below would read the user
    // section as it was before the latest typing.
    m_editor.TransferRegions(true);
    // The grid's rows are the variables stored, whatever the editor shows.
    const CString strGenerated = m_variablesGrid.SaveVariables(m_variables, true);
    CString strUserSection;
    CString strDeclarations;
    for (int i = 0; i < m_editor.m_regions.GetSize(); ++i) {
        const CTextRegionData& region = m_editor.m_regions[i];
        if (region.m_nKind == CTextRegionData::kUserSection && region.m_strName.CompareNoCase(kUserSection1) == 0)
            strUserSection = region.GetText(false);
        else if (region.m_nKind == CTextRegionData::kTabularVariables)
            strDeclarations = strGenerated;
    }
    // The diagram gets one text, the declarations, a line break and the user section, while the
    // document below gets the variables and the user section separately.
    StoreDeclaration(strDeclarations + "\r\n" + strUserSection, m_strScenario);
    CString strDescription;
    GetDlgItemText(IDC_DEFINITION_DESCRIPTION, strDescription);
    pHost->GetTemplateDOM().WriteScenarioDefinition(m_strScenario, strDescription, m_variables, strUserSection);
}

void CDlgScenarioDefinition::CopyVariables()
{
    const int nRegion = FindRegion(CTextRegionData::kTabularVariables, true);
    // The flag is cleared only when a region was there to take the text; otherwise the button
    // stays enabled.
    if (m_bVariablesChanged && nRegion >= 0) {
        m_editor.ReplaceRegionText(nRegion, m_variablesGrid.SaveVariables(m_variables, true));
        m_bVariablesChanged = false;
    }
    EnableCopyButton();
}

void CDlgScenarioDefinition::OnSave()
{
    SaveDefinition();
}

void CDlgScenarioDefinition::OnReload()
{
    LoadDefinition();
}

void CDlgScenarioDefinition::OnClose()
{
    EndDialog(0);
}

void CDlgScenarioDefinition::OnCopyVariables()
{
    CopyVariables();
}

void CDlgScenarioDefinition::OnVariablesChanged()
{
    m_bVariablesChanged = true;
    EnableCopyButton();
}

void CDlgScenarioDefinition::OnDescriptionChanged()
{
    if (m_bCutting)
        return;
    m_bCutting = true;
    ApplyDescriptionLimit(*this, IDC_DEFINITION_DESCRIPTION);
    m_bCutting = false;
}

void CDlgScenarioDefinition::OnSize(UINT nType, int cx, int cy)
{
    CDialog::OnSize(nType, cx, cy);
    CWnd* pDescription = GetDlgItem(IDC_DEFINITION_DESCRIPTION);
    CWnd* pSave = GetDlgItem(IDC_DEFINITION_SAVE);
    CWnd* pReload = GetDlgItem(IDC_DEFINITION_RELOAD);
    CWnd* pClose = GetDlgItem(IDC_DEFINITION_CLOSE);
    CWnd* pCopy = GetDlgItem(IDC_DEFINITION_COPY_VARIABLES);
    // WM_SIZE can arrive while the dialog is still being created, before the editor and the grid
    // have windows.
    if (pDescription == nullptr || pSave == nullptr || pReload == nullptr || pClose == nullptr || pCopy == nullptr ||
        m_editor.GetSafeHwnd() == nullptr || m_variablesGrid.GetSafeHwnd() == nullptr)
        return;
    const CRect description = ChildRectOf(*this, pDescription);
    // The description's left edge serves as the margin on both sides and at the bottom, so it must
    // not move; only the width changes here.
    const int m = description.left;
    const int nWidth = cx - 2 * m;
    pDescription->MoveWindow(m, description.top, nWidth, description.Height());

    const CRect button = ChildRectOf(*this, pSave);
    const int nButtonWidth = button.Width();
    const int nButtonHeight = button.Height();
    const int nRowTop = cy - m - nButtonHeight;
    // Centres three buttons and two gaps: with cx 400 and buttons 80 wide the row takes 252 and
    // starts at 74.
    const int nRowLeft = (cx - (3 * nButtonWidth + 2 * kGap)) / 2;
    int nLeft = nRowLeft;
    for (CWnd* pButton : {pSave, pReload, pClose}) {
        pButton->MoveWindow(nLeft, nRowTop, nButtonWidth, nButtonHeight);
        nLeft += nButtonWidth + kGap;
    }
    const CRect copy = ChildRectOf(*this, pCopy);
    // Two button heights above the row leaves one button height free between the copy button and
    // the row.
    const int nCopyTop = nRowTop - 2 * nButtonHeight;
    pCopy->MoveWindow((cx - copy.Width()) / 2, nCopyTop, copy.Width(), nButtonHeight);

    const CRect editor = ChildRectOf(*this, &m_editor);
    const int nArea = nCopyTop - kGap - editor.top - kGap;
    // The editor gets three quarters of the space and the grid the rest. With the copy button at
    // 420 and the editor's top at 100, the area is 420 - 6 - 100 - 6 = 308: the editor is 231
    // high, and the grid runs from 337 for 77 to 414, one gap above the button.
    const int nEditorHeight = nArea * 3 / 4;
    m_editor.MoveWindow(m, editor.top, nWidth, nEditorHeight);
    m_variablesGrid.MoveWindow(m, editor.top + nEditorHeight + kGap, nWidth, nArea - nEditorHeight);
}

void CDlgScenarioDefinition::OnGetMinMaxInfo(MINMAXINFO* lpMMI)
{
    CDialog::OnGetMinMaxInfo(lpMMI);
    // Set after the base call so that these values stand. They measure the whole window with its
    // frame, so the client area is smaller.
    lpMMI->ptMinTrackSize.x = kMinWidth;
    lpMMI->ptMinTrackSize.y = kMinHeight;
}

} // namespace flowwright
