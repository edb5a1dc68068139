/*
 * Fills the controls of three options pages from the stored settings and writes them back on
 * Apply. Each page loads in OnInitDialog, marks itself modified when a control changes, and stores
 * in OnApply, which also passes the change on to the open windows. Tables pair control ids with
 * the getters and setters of the settings, so loading and storing run over the same rows. The two
 * pages with colour wells keep a list of items built from those tables and edit the one
 * CDiagramColors object that OptionsColors returns.
 */
#include <flowwrightoptions/cppcustompages.h>

#include <flowwrightoptions/optionnotices.h>

#include "flowwrightoptionsres.h"
#include "options_p.h"

#include <flowwrightdiagram/cflowwrightdiagramhost.h>
#include <flowwrightmodel/cdiagramcolors.h>
#include <flowwrightmodel/cflowwrighthost.h>
#include <flowwrightserver/cflowwrightregistry.h>

#include <utils/ztutilwinregistry.h>

#include <afx/winmsg.h>
#include <afx/winstyles.h>

#include <QComboBox>
#include <QIcon>
#include <QPainter>
#include <QPen>
#include <QPixmap>

#include <algorithm>
#include <iterator>

namespace flowwright {

// The host's colours are used whenever a host is set, so edits reach the object the program itself
// works with. The host is asked on each call, so one set later takes over from the fallback.
CDiagramColors& OptionsColors()
{
    if (CFlowwrightHost* pHost = GetFlowwrightHost())
        return pHost->GetDiagramColors();
    // The fallback is loaded from the settings once, on the first call without a host. Later calls
    // return the same object with the changes made to it so far, and it stays in place for the
    // rest of the process, so references to it remain valid.
    static CDiagramColors* s_pColors = [] {
        auto* pColors = new CDiagramColors;
        CFlowwrightRegistry().LoadColors(*pColors);
        return pColors;
    }();
    return *s_pColors;
}

namespace {

// The help page of the sheet follows the active page.
void SetSheetHelp(CPropertyPage& page, DWORD dwContext)
{
    CFlowwrightDiagramHost* pHost = GetFlowwrightDiagramHost();
    CWnd* pSheet = page.GetSheet();
    // Without a diagram host or a sheet the help page is left as it is, and the page still
    // activates.
    if (pHost != nullptr && pSheet != nullptr)
        pHost->SetHelpWindow(pSheet, dwContext);
}

bool IsChecked(const CWnd& page, int nId)
{
    // Only the checked state counts as on; a box in the indeterminate state reads as off.
    return page.IsDlgButtonChecked(nId) == BST_CHECKED;
}

void SetChecked(CWnd& page, int nId, bool bOn)
{
    page.CheckDlgButton(nId, bOn ? BST_CHECKED : BST_UNCHECKED);
}

// Expects the list to be complete and the page's controls to exist, since each button is bound to
// the control with the item's id. The buttons live on the heap, so moving an item does not move an
// attached control.
void AttachWells(CWnd& page, std::vector<CColorItem>& items, bool bBlackAndWhite)
{
    for (CColorItem& item : items) {
        item.pButton = std::make_unique<SECWellButtonCustom>();
        item.pButton->Attach(static_cast<UINT>(item.nId), &page, bBlackAndWhite ? item.blackAndWhite : item.current);
    }
}

// The settings value the General page's wells edit, by well.
struct VariableEditorWell {
    int nId;
    // The getter takes the colour set to read, the setter takes none. The page reads with
    // kSetUser.
    DWORD (CDiagramColors::*get)(int) const;
    void (CDiagramColors::*set)(DWORD);
};
// OnApply matches these rows with the page's items by position, so the items must be built in this
// order.
constexpr VariableEditorWell kVariableEditorWells[] = {
    {IDC_GEN_WELL_STD_IMPORTS, &CDiagramColors::GetStdImportsSectionColor, &CDiagramColors::SetStdImportsSectionColor},
    {IDC_GEN_WELL_PORTS, &CDiagramColors::GetPortsSectionColor, &CDiagramColors::SetPortsSectionColor},
    {IDC_GEN_WELL_TAB_IMPORTS, &CDiagramColors::GetTabImportsSectionColor, &CDiagramColors::SetTabImportsSectionColor},
    {IDC_GEN_WELL_TAB_VARIABLES, &CDiagramColors::GetTabVariablesSectionColor,
     &CDiagramColors::SetTabVariablesSectionColor},
};

// The Colors page's wells in the order of the settings: line and fill
// colours by colour index, then the other colours.
enum EItemType : int { kItemOther = 0, kItemLine = 1, kItemFill = 2 };

struct KindWells {
    int nIndex;
    int nLineId;
    int nFillId; // 0: none
};
// The two link kinds have no fill well. The twelve rows therefore give 22 items: twelve lines and
// ten fills.
constexpr KindWells kKindWells[] = {
    {kColorStart, IDC_CLR_START_LINE, IDC_CLR_START_FILL},
    {kColorAction, IDC_CLR_ACTION_LINE, IDC_CLR_ACTION_FILL},
    {kColorSubDiagram, IDC_CLR_SUBDIAGRAM_LINE, IDC_CLR_SUBDIAGRAM_FILL},
    {kColorIterator, IDC_CLR_ITERATOR_LINE, IDC_CLR_ITERATOR_FILL},
    {kColorDecision, IDC_CLR_DECISION_LINE, IDC_CLR_DECISION_FILL},
    {kColorServiceCall, IDC_CLR_SERVICE_CALL_LINE, IDC_CLR_SERVICE_CALL_FILL},
    {kColorEndSuccess, IDC_CLR_END_SUCCESS_LINE, IDC_CLR_END_SUCCESS_FILL},
    {kColorEndFailure, IDC_CLR_END_FAILURE_LINE, IDC_CLR_END_FAILURE_FILL},
    {kColorBreak, IDC_CLR_BREAK_LINE, IDC_CLR_BREAK_FILL},
    {kColorLinkTransition, IDC_CLR_TRANSITION_LINE, 0},
    {kColorLinkService, IDC_CLR_SERVICE_LINK_LINE, 0},
    {kColorProbeMarker, IDC_CLR_PROBE_LINE, IDC_CLR_PROBE_FILL},
};

// These colours have no colour index, so OnApply finds the setter by the well's control id.
struct OtherWell {
    int nId;
    DWORD (CDiagramColors::*get)(int) const;
    void (CDiagramColors::*set)(DWORD);
};
constexpr OtherWell kOtherWells[] = {
    {IDC_CLR_BACKGROUND, &CDiagramColors::GetBackgroundColor, &CDiagramColors::SetBackgroundColor},
    {IDC_CLR_DISCONNECTED, &CDiagramColors::GetDisconnectedLinkColor, &CDiagramColors::SetDisconnectedLinkColor},
    {IDC_CLR_NORMAL_BRANCH, &CDiagramColors::GetNormalBranchColor, &CDiagramColors::SetNormalBranchColor},
    {IDC_CLR_EXCEPTION_BRANCH, &CDiagramColors::GetExceptionBranchColor, &CDiagramColors::SetExceptionBranchColor},
    {IDC_CLR_DEFAULT_BRANCH, &CDiagramColors::GetDefaultBranchColor, &CDiagramColors::SetDefaultBranchColor},
    {IDC_CLR_NOT_USED_BRANCH, &CDiagramColors::GetNotUsedBranchColor, &CDiagramColors::SetNotUsedBranchColor},
};

// Null means the id is not in the table; the caller then stores nothing for that item.
const OtherWell* FindOtherWell(int nId)
{
    for (const OtherWell& well : kOtherWells) {
        if (well.nId == nId)
            return &well;
    }
    return nullptr;
}

// Choices for ShowColors, separate from the kSet values that the colour getters take.
constexpr int kShowCurrent = 0;
constexpr int kShowDefault = 1;
constexpr int kShowBlackAndWhite = 2;

} // namespace

// ---------------------------------------------------------------------------
// CLineStyleCombo

BOOL CLineStyleCombo::Attach(UINT nID, CWnd* pParent)
{
    // If the control cannot be taken over, nothing is listed and the caller gets FALSE.
    if (!SubclassDlgItem(nID, pParent))
        return FALSE;
    ListStyles();
    return TRUE;
}

void CLineStyleCombo::ListStyles()
{
    // Emptied first, so listing again replaces the five styles instead of adding five more.
    ResetContent();
    auto* pCombo = qobject_cast<QComboBox*>(GetWidget());
    // The picture is 28 narrower than the combo box but at least 40 wide: a box of 120 gives 92, a
    // box of 50 gives 40.
    const int nWidth = pCombo != nullptr ? std::max(40, pCombo->width() - 28) : 60;
    const int nHeight = 12;
    static constexpr Qt::PenStyle kPens[kStyleCount] = {Qt::SolidLine, Qt::DashLine, Qt::DotLine, Qt::DashDotLine,
                                                        Qt::DashDotDotLine};
    for (int i = 0; i < kStyleCount; ++i) {
        // The item has no text, the style shows only in the icon. It is added even without a Qt
        // widget, so the count stays five and each index still stands for its style.
        AddString("");
        if (pCombo == nullptr)
            continue;
        // The line runs through the middle, a twentieth of the width in
        // from each side.
        QPixmap pixmap(nWidth, nHeight);
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        painter.setPen(QPen(pCombo->palette().color(QPalette::Text), 1, kPens[i]));
        // With a width of 92 the margin is 92 / 20 = 4, so the line runs from x 4 to x 88 at y 6.
        painter.drawLine(nWidth / 20, nHeight / 2, nWidth - nWidth / 20, nHeight / 2);
        // Painting has to be finished before the icon takes its copy of the pixmap.
        painter.end();
        pCombo->setItemIcon(i, QIcon(pixmap));
    }
    // Without this the combo box would scale the pictures down to its default icon size.
    if (pCombo != nullptr)
        pCombo->setIconSize(QSize(nWidth, nHeight));
}

void CLineStyleCombo::SetStyle(int nStyle, int nWidth)
{
    // The width is remembered even when no item can be selected, and GetWidth falls back on it.
    m_nWidth = nWidth;
    const int nIndex = nStyle == 0 && nWidth > 1 ? nWidth + 3 : nStyle;
    // The range check uses the items present, so the styles must be listed first. Style 0 with
    // width 3 gives index 6, which is beyond the five items, and the selection is cleared.
    SetCurSel(nIndex >= 0 && nIndex < GetCount() ? nIndex : -1);
}

int CLineStyleCombo::GetStyle() const
{
    const int nSel = GetCurSel();
    // The value -1 tells the page's OnApply to keep the style stored before.
    if (nSel < 0)
        return -1;
    return nSel >= kStyleCount ? 0 : nSel;
}

int CLineStyleCombo::GetWidth() const
{
    const int nSel = GetCurSel();
    // The reverse of SetStyle for indexes from 5 up: index 6 gives width 3. The listed styles have
    // width 1, and with no selection the width last passed to SetStyle is returned.
    return nSel >= kStyleCount ? nSel - 3 : (nSel < 0 ? m_nWidth : 1);
}

// ---------------------------------------------------------------------------
// CPPCustomGeneral

IMPLEMENT_DYNAMIC(CPPCustomGeneral, CPropertyPage)

BEGIN_MESSAGE_MAP(CPPCustomGeneral, CPropertyPage)
    ON_BN_CLICKED(IDC_GEN_WORKBOOK_MDI, OnChanged)
    ON_BN_CLICKED(IDC_GEN_HIDE_STD_IMPORTS, OnChanged)
    ON_BN_CLICKED(IDC_GEN_HIDE_PORTS, OnChanged)
    ON_BN_CLICKED(IDC_GEN_VALIDATION_OFF, OnChanged)
    ON_BN_CLICKED(IDC_GEN_COMPRESSION_OFF, OnChanged)
END_MESSAGE_MAP()

CPPCustomGeneral::CPPCustomGeneral() : CPropertyPage(IDD_OPTIONS_GENERAL)
{
    SetResourceModule(ResHandle<kOptionsResources>);
    m_strCaption = OptionsString(IDS_OPTIONS_GENERAL);
}

CPPCustomGeneral::~CPPCustomGeneral() = default;

BOOL CPPCustomGeneral::OnInitDialog()
{
    CPropertyPage::OnInitDialog();
    CFlowwrightRegistry registry;
    SetChecked(*this, IDC_GEN_WORKBOOK_MDI, registry.GetWorkBookMDI());
    SetChecked(*this, IDC_GEN_HIDE_STD_IMPORTS, registry.GetHideStandardImportsSection());
    SetChecked(*this, IDC_GEN_HIDE_PORTS, registry.GetHidePortsAndTriggersSection());
    CZTUtilWinRegistry common;
    // The setting says enabled while the box says off, so the value is turned round here and again
    // in OnApply. The same holds for compression.
    SetChecked(*this, IDC_GEN_VALIDATION_OFF, !common.GetXMLValidationEnabled());
    SetChecked(*this, IDC_GEN_COMPRESSION_OFF, !common.GetXMLCompressionEnabled());
    const CDiagramColors& colors = OptionsColors();
    // Built anew each time the dialog opens; clearing the list also destroys the buttons of the
    // previous one.
    m_items.clear();
    for (const VariableEditorWell& well : kVariableEditorWells) {
        CColorItem item;
        item.nType = kItemOther;
        item.nId = well.nId;
        // This page offers neither defaults nor a black-and-white mode, so all three colours of an
        // item are the user's.
        item.current = item.defaults = item.blackAndWhite = (colors.*well.get)(kSetUser);
        // An item owns its button through a unique_ptr, so it can be moved but not copied.
        m_items.push_back(std::move(item));
    }
    AttachWells(*this, m_items, false);
    return TRUE;
}

BOOL CPPCustomGeneral::OnSetActive()
{
    SetSheetHelp(*this, kHelpContext);
    return CPropertyPage::OnSetActive();
}

void CPPCustomGeneral::OnChanged()
{
    SetModified(TRUE);
}

BOOL CPPCustomGeneral::OnCommand(WPARAM wParam, LPARAM lParam)
{
    // The notification code is in the high word. Catching it here serves every well on the page
    // without a message map entry for each; other commands go on to the base class, which also
    // dispatches the map's check boxes.
    if (HIWORD(wParam) == SWBN_COLORCHOSEN) {
        SetModified(TRUE);
        return TRUE;
    }
    return CPropertyPage::OnCommand(wParam, lParam);
}

BOOL CPPCustomGeneral::OnApply()
{
    CFlowwrightRegistry registry;
    struct Switch {
        int nId;
        bool (CFlowwrightRegistry::*get)();
        void (CFlowwrightRegistry::*set)(bool);
    };
    static constexpr Switch kSwitches[] = {
        {IDC_GEN_WORKBOOK_MDI, &CFlowwrightRegistry::GetWorkBookMDI, &CFlowwrightRegistry::SetWorkBookMDI},
        {IDC_GEN_HIDE_STD_IMPORTS, &CFlowwrightRegistry::GetHideStandardImportsSection,
         &CFlowwrightRegistry::SetHideStandardImportsSection},
        {IDC_GEN_HIDE_PORTS, &CFlowwrightRegistry::GetHidePortsAndTriggersSection,
         &CFlowwrightRegistry::SetHidePortsAndTriggersSection},
    };
    for (const Switch& sw : kSwitches) {
        const bool bOn = IsChecked(*this, sw.nId);
        // Only a switch that differs from the stored value is written.
        if (bOn != (registry.*sw.get)())
            (registry.*sw.set)(bOn);
    }
    CZTUtilWinRegistry common;
    const bool bValidation = !IsChecked(*this, IDC_GEN_VALIDATION_OFF);
    if (bValidation != common.GetXMLValidationEnabled())
        common.SetXMLValidationEnabled(bValidation);
    const bool bCompression = !IsChecked(*this, IDC_GEN_COMPRESSION_OFF);
    if (bCompression != common.GetXMLCompressionEnabled())
        common.SetXMLCompressionEnabled(bCompression);

    CDiagramColors& colors = OptionsColors();
    // Item i belongs to table row i. The double bound keeps both accesses in range, and with an
    // empty list no colour is touched.
    for (size_t i = 0; i < m_items.size() && i < std::size(kVariableEditorWells); ++i) {
        if (m_items[i].pButton != nullptr)
            m_items[i].current = m_items[i].pButton->GetColor();
        (colors.*kVariableEditorWells[i].set)(m_items[i].current);
    }
    registry.SaveVariableEditorColors(&colors);
    // Comes last, when the switches and colours are already stored. Unlike the switches, the
    // colours are saved and the view refreshed on every Apply, changed or not.
    RefreshTemplateView();
    return CPropertyPage::OnApply();
}

// ---------------------------------------------------------------------------
// CPPCustomDiagram

namespace {

struct DiagramSwitch {
    int nId;
    // The index passed to ApplyOption, which differs from the position in the table: the fifth row
    // has option 5, because 4 stands for the colours, which the Colors page announces itself.
    int nOption;
    bool (CFlowwrightRegistry::*get)();
    void (CFlowwrightRegistry::*set)(bool);
};
constexpr DiagramSwitch kDiagramSwitches[] = {
    {IDC_DGM_SHOW_SYMBOL_PORTS, kOptionShowSymbolPorts, &CFlowwrightRegistry::GetShowSymbolPorts,
     &CFlowwrightRegistry::SetShowSymbolPorts},
    {IDC_DGM_AUTO_START_NODE, kOptionAutoStartNode, &CFlowwrightRegistry::GetAutoStartNode,
     &CFlowwrightRegistry::SetAutoStartNode},
    {IDC_DGM_INPLACE_EMPTY_CODE, kOptionInplaceEditEmptyCode, &CFlowwrightRegistry::GetInplaceEditEmptyCode,
     &CFlowwrightRegistry::SetInplaceEditEmptyCode},
    {IDC_DGM_INPLACE_ALWAYS, kOptionInplaceEditAlways, &CFlowwrightRegistry::GetInplaceEditAlways,
     &CFlowwrightRegistry::SetInplaceEditAlways},
    {IDC_DGM_SHOW_UNUSED_BRANCH_PORTS, kOptionShowUnusedBranchPorts,
     &CFlowwrightRegistry::GetShowUnusedDecisionBranchPort, &CFlowwrightRegistry::SetShowUnusedDecisionBranchPort},
};

} // namespace

IMPLEMENT_DYNAMIC(CPPCustomDiagram, CPropertyPage)

BEGIN_MESSAGE_MAP(CPPCustomDiagram, CPropertyPage)
    ON_BN_CLICKED(IDC_DGM_SHOW_SYMBOL_PORTS, OnChanged)
    ON_BN_CLICKED(IDC_DGM_AUTO_START_NODE, OnChanged)
    ON_BN_CLICKED(IDC_DGM_INPLACE_EMPTY_CODE, OnChanged)
    ON_BN_CLICKED(IDC_DGM_INPLACE_ALWAYS, OnChanged)
    ON_BN_CLICKED(IDC_DGM_SHOW_UNUSED_BRANCH_PORTS, OnChanged)
END_MESSAGE_MAP()

CPPCustomDiagram::CPPCustomDiagram() : CPropertyPage(IDD_OPTIONS_DIAGRAM)
{
    SetResourceModule(ResHandle<kOptionsResources>);
    m_strCaption = OptionsString(IDS_OPTIONS_DIAGRAM);
}

CPPCustomDiagram::~CPPCustomDiagram() = default;

BOOL CPPCustomDiagram::OnInitDialog()
{
    CPropertyPage::OnInitDialog();
    CFlowwrightRegistry registry;
    for (const DiagramSwitch& sw : kDiagramSwitches)
        SetChecked(*this, sw.nId, (registry.*sw.get)());
    return TRUE;
}

BOOL CPPCustomDiagram::OnSetActive()
{
    SetSheetHelp(*this, kHelpContext);
    return CPropertyPage::OnSetActive();
}

void CPPCustomDiagram::OnChanged()
{
    SetModified(TRUE);
}

BOOL CPPCustomDiagram::OnApply()
{
    CFlowwrightRegistry registry;
    for (const DiagramSwitch& sw : kDiagramSwitches) {
        const bool bOn = IsChecked(*this, sw.nId);
        // An unchanged switch causes no notice, so open diagrams are not updated for nothing. If
        // only the symbol ports box went from off to on, the loop makes one ApplyOption(0, true)
        // call and one write.
        if (bOn == (registry.*sw.get)())
            continue;
        // The open windows follow first, then the setting is stored.
        ApplyOption(sw.nOption, bOn);
        (registry.*sw.set)(bOn);
    }
    return CPropertyPage::OnApply();
}

// ---------------------------------------------------------------------------
// CPPCustomColors

IMPLEMENT_DYNAMIC(CPPCustomColors, CPropertyPage)

BEGIN_MESSAGE_MAP(CPPCustomColors, CPropertyPage)
    ON_BN_CLICKED(IDC_CLR_BLACK_AND_WHITE, OnBlackAndWhite)
    ON_BN_CLICKED(IDC_CLR_RESTORE_DEFAULTS, OnRestoreDefaults)
    ON_CBN_SELCHANGE(IDC_CLR_TRANSITION_STYLE, OnChanged)
    ON_CBN_SELCHANGE(IDC_CLR_SERVICE_STYLE, OnChanged)
END_MESSAGE_MAP()

CPPCustomColors::CPPCustomColors() : CPropertyPage(IDD_OPTIONS_COLORS)
{
    SetResourceModule(ResHandle<kOptionsResources>);
    m_strCaption = OptionsString(IDS_OPTIONS_COLORS);
}

CPPCustomColors::~CPPCustomColors() = default;

BOOL CPPCustomColors::OnInitDialog()
{
    CPropertyPage::OnInitDialog();
    const CDiagramColors& colors = OptionsColors();
    m_items.clear();
    // Only collects the values; the buttons are attached after the loops, once the list is
    // complete.
    auto add = [&](int nType, int nId, int nIndex, DWORD current, DWORD defaults, DWORD blackAndWhite) {
        CColorItem item;
        item.nType = nType;
        item.nId = nId;
        item.nIndex = nIndex;
        item.current = current;
        item.defaults = defaults;
        item.blackAndWhite = blackAndWhite;
        m_items.push_back(std::move(item));
    };
    // Each item takes all three colour sets at once, so the page can switch its wells between them
    // without asking the settings again.
    for (const KindWells& kind : kKindWells) {
        add(kItemLine, kind.nLineId, kind.nIndex, colors.GetLineColor(kind.nIndex, kSetUser),
            colors.GetLineColor(kind.nIndex, kSetDefault), colors.GetLineColor(kind.nIndex, kSetBlackAndWhite));
        if (kind.nFillId != 0)
            add(kItemFill, kind.nFillId, kind.nIndex, colors.GetFillColor(kind.nIndex, kSetUser),
                colors.GetFillColor(kind.nIndex, kSetDefault), colors.GetFillColor(kind.nIndex, kSetBlackAndWhite));
    }
    // The index 0 is only a filler here, as these items are identified by their control id.
    for (const OtherWell& well : kOtherWells)
        add(kItemOther, well.nId, 0, (colors.*well.get)(kSetUser), (colors.*well.get)(kSetDefault),
            (colors.*well.get)(kSetBlackAndWhite));
    // In black-and-white mode the wells open with those colours, while each item's current colour
    // still holds the user's.
    AttachWells(*this, m_items, colors.m_bBlackAndWhite);
    // Attached before the styles are set, because SetStyle selects nothing while the list is
    // empty.
    m_transitionStyle.Attach(IDC_CLR_TRANSITION_STYLE, this);
    m_serviceStyle.Attach(IDC_CLR_SERVICE_STYLE, this);
    m_transitionStyle.SetStyle(colors.m_nTransitionLinkStyle);
    m_serviceStyle.SetStyle(colors.m_nServiceLinkStyle);
    SetChecked(*this, IDC_CLR_BLACK_AND_WHITE, colors.m_bBlackAndWhite);
    return TRUE;
}

BOOL CPPCustomColors::OnSetActive()
{
    SetSheetHelp(*this, kHelpContext);
    return CPropertyPage::OnSetActive();
}

// The item keeps ownership, so the pointer is good only until the list is built again. Before the
// page has opened the list is empty and the result is null.
SECWellButtonCustom* CPPCustomColors::GetWell(int nId)
{
    for (CColorItem& item : m_items) {
        if (item.nId == nId)
            return item.pButton.get();
    }
    return nullptr;
}

void CPPCustomColors::ShowColors(int nWhich)
{
    for (CColorItem& item : m_items) {
        if (item.pButton == nullptr)
            continue;
        // Changes only what the wells display. The items keep all three colours, and that makes
        // switching back possible.
        const DWORD color =
            nWhich == kShowDefault ? item.defaults : (nWhich == kShowBlackAndWhite ? item.blackAndWhite : item.current);
        item.pButton->SetColor(color);
    }
}

// Must run only while the wells show the user's or the default colours. In black-and-white mode it
// would overwrite the user's colours with that set.
void CPPCustomColors::TakeWellColors()
{
    for (CColorItem& item : m_items) {
        if (item.pButton != nullptr)
            item.current = item.pButton->GetColor();
    }
}

void CPPCustomColors::OnChanged()
{
    SetModified(TRUE);
}

BOOL CPPCustomColors::OnCommand(WPARAM wParam, LPARAM lParam)
{
    if (HIWORD(wParam) == SWBN_COLORCHOSEN) {
        SetModified(TRUE);
        return TRUE;
    }
    return CPropertyPage::OnCommand(wParam, lParam);
}

void CPPCustomColors::OnBlackAndWhite()
{
    SetModified(TRUE);
    // The box has already changed state here, but the wells still show the previous set. If a line
    // well was set to red, red goes into the item's current colour before black and white is
    // shown, and turning the box off brings red back.
    if (IsChecked(*this, IDC_CLR_BLACK_AND_WHITE)) {
        // The colours chosen so far are kept for the way back.
        TakeWellColors();
        ShowColors(kShowBlackAndWhite);
    } else {
        ShowColors(kShowCurrent);
    }
}

void CPPCustomColors::OnRestoreDefaults()
{
    SetModified(TRUE);
    // Only the controls change. The items and the shared colours stay as they were until Apply
    // reads the wells, so leaving the sheet without applying keeps the old settings.
    ShowColors(kShowDefault);
    // The default styles are solid (0) for transitions and dotted (2) for service links.
    m_transitionStyle.SetStyle(0);
    m_serviceStyle.SetStyle(2);
    SetChecked(*this, IDC_CLR_BLACK_AND_WHITE, false);
}

BOOL CPPCustomColors::OnApply()
{
    CDiagramColors& colors = OptionsColors();
    colors.m_bBlackAndWhite = IsChecked(*this, IDC_CLR_BLACK_AND_WHITE);
    // With black and white on, the wells hold that set, which must not be stored as the user's
    // colours. Only the mode and the link styles are then updated.
    if (!colors.m_bBlackAndWhite) {
        TakeWellColors();
        // Lines and fills are stored by colour index, the rest by control id: the default branch
        // well, for example, leads through its table row to SetDefaultBranchColor.
        for (const CColorItem& item : m_items) {
            if (item.nType == kItemLine) {
                colors.SetLineColor(item.nIndex, item.current);
            } else if (item.nType == kItemFill) {
                colors.SetFillColor(item.nIndex, item.current);
            } else if (const OtherWell* pWell = FindOtherWell(item.nId)) {
                (colors.*pWell->set)(item.current);
            }
        }
    }
    // With no style selected GetStyle gives -1, and the previous link style is kept rather than
    // replaced by an invalid one.
    if (const int nStyle = m_transitionStyle.GetStyle(); nStyle >= 0)
        colors.m_nTransitionLinkStyle = nStyle;
    if (const int nStyle = m_serviceStyle.GetStyle(); nStyle >= 0)
        colors.m_nServiceLinkStyle = nStyle;
    CFlowwrightRegistry().SaveDiagramColors(colors);
    // Sent after the shared object is updated and saved, and on every Apply, since changes to
    // single colours are not tracked.
    ApplyOption(kOptionColors, true);
    return CPropertyPage::OnApply();
}

} // namespace flowwright
