/*
 * Edits a template's Java declarations in three linked controls: a code editor cut into regions,
 * an imports grid and a variables grid. Loading reads the template DOM, fills both grids and
 * builds the editor's regions in a fixed order. Grid edits raise a flag and reach their region
 * when applied, by the button or at the start of a save. Saving pulls the editor text back into
 * the regions, moves import lines out of the user sections, and writes both the code sections and
 * the editable definition to the DOM.
 */
#include <flowwrightsheet/ctmplproppagedeclaration.h>

#include <flowwrightsheet/codetext.h>
#include <flowwrightsheet/itmplpropsheet.h>

#include "codeeditor_p.h"
#include "flowwrightsheetres.h"

#include <flowwrightdiagram/cflowwrightdiagramhost.h>
#include <flowwrightmodel/czttemplatedom.h>

#include <afx/winmsg.h>
#include <afx/winstyles.h>

namespace flowwright {
namespace {

// SplitUserSection relies on this being two characters long: it compares Right(2) with it and
// steps two past each match.
constexpr char kLineEnd[] = "\r\n";
// The user regions are found again by these names on saving, so both branches of TransferData must
// use the same ones.
constexpr char kUserSection1[] = "User Section1";
constexpr char kUserSection2[] = "User Section2";

// Splits a user section into its import lines (added to strImports, each
// with its CR LF) and its other lines (collected); blank lines are dropped.
void SplitUserSection(const CString& strSection, CString& strImports, CString& strCollected)
{
    // A copy is closed with a line end so that the last line is handled like the others. For
    // "import a.B;\r\n\r\nint x;" the first pass adds the import line to strImports, the second
    // drops the blank line and the third puts "int x;\r\n" into strCollected.
    CString strText = strSection;
    if (!strText.IsEmpty() && strText.Right(2) != kLineEnd)
        strText += kLineEnd;
    int nAt = 0;
    while (nAt < strText.GetLength()) {
        int nEnd = strText.Find(kLineEnd, nAt);
        if (nEnd < 0)
            nEnd = strText.GetLength();
        const CString strLine = strText.Mid(nAt, nEnd - nAt);
        nAt = nEnd + 2;
        // The trimmed copy decides what kind of line this is; the line itself is stored with its
        // indentation.
        CString strTrimmed = strLine;
        strTrimmed.Trim();
        if (strTrimmed.IsEmpty())
            continue;
        // The space is part of the test: a line such as "importer.run();" stays with the other
        // lines.
        if (strTrimmed.Left(7) == "import ") {
            // On a line of its own, even after a generated comment line.
            if (!strImports.IsEmpty() && strImports.Right(2) != kLineEnd)
                strImports += kLineEnd;
            strImports += strLine + kLineEnd;
        } else {
            strCollected += strLine + kLineEnd;
        }
    }
}

} // namespace

// Text of the first region, which is protected. The save branch has no case for that region, so
// this text is not handed to the DOM there.
const char* const CTmplPropPageDeclaration::kStandardImports = "import java.util.*;\r\n"
                                                               "import Collaboration.BaseCollaboration;\r\n"
                                                               "import Collaboration.CollaborationException;\r\n"
                                                               "import Collaboration.ContinuationContext;\r\n"
                                                               "import Collaboration.RequestCallback;\r\n"
                                                               "import Collaboration.BusObj;\r\n"
                                                               "import Collaboration.BusObjArray;";

IMPLEMENT_DYNAMIC(CTmplPropPageDeclaration, CPropertyPage)

BEGIN_MESSAGE_MAP(CTmplPropPageDeclaration, CPropertyPage)
    ON_CONTROL(CImportsGrid::kImportsChanged, IDC_DECL_IMPORTS_GRID, OnImportsChanged)
    ON_CONTROL(CVariablesGrid::kVariablesChanged, IDC_DECL_VARIABLES_GRID, OnVariablesChanged)
    ON_BN_CLICKED(IDC_DECL_APPLY_GRIDS, OnApplyGrids)
    ON_WM_SIZE()
END_MESSAGE_MAP()

CTmplPropPageDeclaration::CTmplPropPageDeclaration() : CPropertyPage(IDD_TMPL_DECLARATIONS) {}

CTmplPropPageDeclaration::~CTmplPropPageDeclaration() = default;

BOOL CTmplPropPageDeclaration::OnInitDialog()
{
    CPropertyPage::OnInitDialog();
    // Fallback position, used when the dialog has no placeholder for the editor.
    CRect rect(7, 7, 300, 150);
    if (CWnd* pPlaceholder = GetDlgItem(IDC_DECL_EDITOR)) {
        pPlaceholder->GetWindowRect(&rect);
        ScreenToClient(&rect);
        // The editor takes over the placeholder's position and control ID, so the placeholder goes
        // before the editor is created with the same ID.
        pPlaceholder->DestroyWindow();
    }
    m_editor.Create(WS_CHILD | WS_VISIBLE | WS_BORDER | WS_VSCROLL | WS_HSCROLL | ES_WANTRETURN | ES_AUTOHSCROLL |
                        ES_AUTOVSCROLL | ES_MULTILINE,
                    rect, this, IDC_DECL_EDITOR);
    m_importsGrid.SubclassDlgItem(IDC_DECL_IMPORTS_GRID, this);
    m_importsGrid.SetOwnerWnd(this);
    m_importsGrid.SetupGrid();
    m_variablesGrid.SubclassDlgItem(IDC_DECL_VARIABLES_GRID, this);
    m_variablesGrid.SetOwnerWnd(this);
    m_variablesGrid.SetupGrid();
    // Loading fills the editor and both grids, so all three must be set up by now.
    TransferData(false);
    CRect client;
    GetClientRect(&client);
    // OnSize returns early while controls are still missing, so the layout is done once by hand
    // now that they exist.
    OnSize(0, client.Width(), client.Height());
    return TRUE;
}

BOOL CTmplPropPageDeclaration::OnSetActive()
{
    // Climbs three levels in all, stopping early when a parent is missing.
    CWnd* pFrame = GetParent();
    for (int i = 0; i < 2 && pFrame != nullptr; ++i)
        pFrame = pFrame->GetParent();
    if (CFlowwrightDiagramHost* pHost = GetFlowwrightDiagramHost())
        pHost->SetHelpWindow(pFrame, IDH_TMPL_DECLARATIONS);
    return CPropertyPage::OnSetActive();
}

BOOL CTmplPropPageDeclaration::OnCommand(WPARAM wParam, LPARAM lParam)
{
    // WM_COMMAND carries the notification code in its high word. The message still goes to the
    // base class, which the message map handlers depend on.
    if (HIWORD(wParam) == CCodeEditor::kTextChanged)
        MarkSheetModified();
    return CPropertyPage::OnCommand(wParam, lParam);
}

void CTmplPropPageDeclaration::MarkSheetModified()
{
    if (m_pSheet != nullptr)
        m_pSheet->SetModified(true);
}

void CTmplPropPageDeclaration::EnableApplyButton()
{
    if (CWnd* pButton = GetDlgItem(IDC_DECL_APPLY_GRIDS))
        pButton->EnableWindow(m_bImportsChanged || m_bVariablesChanged);
}

// Gives the index of the first region of a kind, or of the last one with bLast, and -1 when there
// is none. With kinds A, B, A a search for A gives 0, or 2 with bLast.
int CTmplPropPageDeclaration::FindRegion(int nKind, bool bLast) const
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

void CTmplPropPageDeclaration::OnImportsChanged()
{
    m_bImportsChanged = true;
    MarkSheetModified();
    EnableApplyButton();
}

void CTmplPropPageDeclaration::OnVariablesChanged()
{
    m_bVariablesChanged = true;
    MarkSheetModified();
    EnableApplyButton();
}

void CTmplPropPageDeclaration::OnApplyGrids()
{
    if (m_bImportsChanged || m_bVariablesChanged) {
        const int nImports = FindRegion(CTextRegionData::kTabularImports, true);
        const int nVariables = FindRegion(CTextRegionData::kTabularVariables, true);
        // A flag is cleared only once its region was found and rewritten; otherwise it stays set
        // and keeps the button enabled.
        if (m_bImportsChanged && nImports >= 0) {
            m_editor.ReplaceRegionText(nImports, m_importsGrid.SaveImports(m_imports));
            m_bImportsChanged = false;
        }
        if (m_bVariablesChanged && nVariables >= 0) {
            m_editor.ReplaceRegionText(nVariables, m_variablesGrid.SaveVariables(m_variables, true));
            m_bVariablesChanged = false;
        }
    }
    EnableApplyButton();
}

CString CTmplPropPageDeclaration::GetPortsSectionText() const
{
    const int nPorts = FindRegion(CTextRegionData::kPortsAndTriggers, false);
    return nPorts >= 0 ? m_editor.m_regions[nPorts].GetText(false) : CString();
}

void CTmplPropPageDeclaration::SetPortsSectionText(const CString& strText)
{
    const int nPorts = FindRegion(CTextRegionData::kPortsAndTriggers, false);
    if (nPorts >= 0)
        m_editor.ReplaceRegionText(nPorts, strText);
}

void CTmplPropPageDeclaration::RebuildCodeEditor()
{
    if (m_editor.GetSafeHwnd() != nullptr)
        m_editor.RebuildRegions();
}

// Without a host or an editor window nothing is moved, and the result is still true, so the
// sheet's save is not refused because of this page.
bool CTmplPropPageDeclaration::TransferData(bool bSave)
{
    CFlowwrightDiagramHost* pHost = GetFlowwrightDiagramHost();
    if (pHost == nullptr || m_editor.GetSafeHwnd() == nullptr)
        return true;
    CZTTemplateDOM& dom = pHost->GetTemplateDOM();
    if (!bSave) {
        // Loading runs more than once, from OnInitDialog and again from the sheet's LoadPages, so
        // the regions must be emptied or each would be added twice.
        m_editor.m_regions.RemoveAll();
        m_imports.RemoveAll();
        m_variables.RemoveAll();
        const CString strPorts = dom.GetGeneratedVars();
        CString strSection1;
        CString strSection2;
        // The third user section gets no region in the editor; it is kept in the member and handed
        // back on saving.
        dom.ReadGUITemplateDefinition(m_imports, m_variables, strSection1, strSection2, m_strUserSection3);
        const CString strImports = m_importsGrid.LoadImports(m_imports);
        const CString strVariables = m_variablesGrid.LoadVariables(m_variables);
        CTextRegionArray& regions = m_editor.m_regions;
        // The order of the Add calls fixes the order of the regions. The last argument marks
        // generated text as protected; the two user sections pass false.
        CTextRegionData region("Standard Imports", CTextRegionData::kStandardImports, kStandardImports, true);
        regions.Add(region);
        region = CTextRegionData("Tabular Imports", CTextRegionData::kTabularImports, strImports, true);
        regions.Add(region);
        region = CTextRegionData(kUserSection1, CTextRegionData::kUserSection, strSection1, false);
        regions.Add(region);
        region = CTextRegionData("Ports and Triggering Events", CTextRegionData::kPortsAndTriggers, strPorts, true);
        regions.Add(region);
        region = CTextRegionData("Tabular variables", CTextRegionData::kTabularVariables, strVariables, true);
        regions.Add(region);
        region = CTextRegionData(kUserSection2, CTextRegionData::kUserSection, strSection2, false);
        regions.Add(region);
        m_editor.TransferRegions(false);
        EnableApplyButton();
        return true;
    }

    // Grid edits not yet applied are saved too, as they are shown after it.
    OnApplyGrids();
    m_editor.TransferRegions(true);
    CString strImports;
    CString strPorts;
    CString strDeclarations;
    CString strInitialization;
    CString strSection1;
    CString strSection2;
    for (int i = 0; i < m_editor.m_regions.GetSize(); ++i) {
        const CTextRegionData& region = m_editor.m_regions[i];
        if (region.m_nKind == CTextRegionData::kTabularImports) {
            strImports = region.GetText(false);
        } else if (region.m_nKind == CTextRegionData::kPortsAndTriggers) {
            strPorts = region.GetText(false);
        } else if (region.m_nKind == CTextRegionData::kTabularVariables) {
            // The declarations come from the grid with the flag false, not from the region, which
            // OnApplyGrids fills with the flag true. Values assigned in a second step go into the
            // separate initialization text.
            strDeclarations = m_variablesGrid.SaveVariables(m_variables, false);
            strInitialization = BuildInitialization(m_variables);
        } else if (!region.m_bProtected && region.m_strName.CompareNoCase(kUserSection1) == 0) {
            strSection1 = region.GetText(false);
        } else if (!region.m_bProtected && region.m_strName.CompareNoCase(kUserSection2) == 0) {
            strSection2 = region.GetText(false);
        }
    }
    CString strBefore;
    CString strAfter;
    // Must follow the loop, which assigns strImports: the user's import lines are appended to the
    // tabular ones. The other lines of section 1 go before the generated variables, those of
    // section 2 after them.
    SplitUserSection(strSection1, strImports, strBefore);
    SplitUserSection(strSection2, strImports, strAfter);
    strDeclarations = strBefore + kLineEnd + strDeclarations;
    strDeclarations = strDeclarations + kLineEnd + strAfter;
    dom.WriteCodeSections(strImports, strDeclarations, strPorts, strInitialization);
    // Here the user sections are stored whole, import lines included, so that the next load can
    // show them as typed.
    dom.WriteGUITemplateDefinition(m_imports, m_variables, strSection1, strSection2, m_strUserSection3);
    return true;
}

void CTmplPropPageDeclaration::OnSize(UINT nType, int cx, int cy)
{
    CPropertyPage::OnSize(nType, cx, cy);
    CWnd* pButton = GetDlgItem(IDC_DECL_APPLY_GRIDS);
    if (m_editor.GetSafeHwnd() == nullptr || pButton == nullptr || m_importsGrid.GetSafeHwnd() == nullptr ||
        m_variablesGrid.GetSafeHwnd() == nullptr)
        return;
    CRect editorRect;
    m_editor.GetWindowRect(&editorRect);
    ScreenToClient(&editorRect);
    CRect buttonRect;
    pButton->GetWindowRect(&buttonRect);
    // The editor's left edge serves as the margin on both sides. The moves below keep it, so
    // repeated sizing does not drift.
    const int m = editorRect.left;
    const int nWidth = cx - 2 * m;
    // The 64 is 8 above the editor, three gaps of 16 and 8 below the button. With cy 388 and a
    // button 24 high, 300 is left: editor 150, imports 60 and variables 90 high, at tops 8, 174
    // and 250, and the button spans 356 to 380.
    const int a = cy - buttonRect.Height() - 64;
    const int nEditorHeight = a * 5 / 10;
    const int nImportsTop = 8 + nEditorHeight + 16;
    const int nImportsHeight = a * 2 / 10;
    const int nVariablesTop = nImportsTop + nImportsHeight + 16;
    const int nVariablesHeight = a * 3 / 10;
    m_editor.MoveWindow(m, 8, nWidth, nEditorHeight);
    m_importsGrid.MoveWindow(m, nImportsTop, nWidth, nImportsHeight);
    m_variablesGrid.MoveWindow(m, nVariablesTop, nWidth, nVariablesHeight);
    pButton->MoveWindow(nWidth / 2 - buttonRect.Width() / 2, nVariablesTop + nVariablesHeight + 16, buttonRect.Width(),
                        buttonRect.Height());
}

} // namespace flowwright
