/*
 * Keeps the program's window, option and colour settings in the profile store of its CWinRegistry
 * base. Values go straight through to the store under a section and a value name, with a default
 * for what is not stored. Colours are driven by four constant tables: LoadColors walks them all to
 * fill a CDiagramColors, while saving is split between the diagram colours and the variable
 * editor's. CheckRegistryVersion wipes settings stored under another version, so it has to run
 * before settings that should survive are written.
 */
#include <flowwrightserver/cflowwrightregistry.h>

#include <flowwrightmodel/cdiagramcolors.h>

#include <cstdio>

namespace flowwright {

namespace {

constexpr char kSettings[] = "Settings";
constexpr char kCustom[] = "Custom Properties";
constexpr char kDiagramColors[] = "Diagram Colors";
constexpr char kEditorColors[] = "Variable Editor Colors";
// Shared by the reader and the writer of the frame geometry, so both agree on the order: maximized
// flag, left, top, right, bottom. Changing it makes texts that are already stored read
// differently.
constexpr char kGeometryFormat[] = "%d, %d, %d, %d, %d";

// One colour value of "Diagram Colors": its name, the scheme entry's index
// and its default.
struct ColorValue {
    const char* pszName;
    // The same index can stand in both tables below: kColorStart picks a line colour through
    // SetLineColor and a fill colour through SetFillColor.
    int nIndex;
    DWORD dwDefault;
};

// The names are the keys under which users' colours are stored. A renamed entry no longer finds
// its stored value and falls back to the default. The last two entries are links and have no
// partner in kFillColors.
constexpr ColorValue kLineColors[] = {
    {"NodeStartLine", kColorStart, 0},
    {"NodeActionLine", kColorAction, 0},
    {"NodeSubDiagramLine", kColorSubDiagram, 0},
    {"NodeIteratorLine", kColorIterator, 0},
    {"NodeDecisionLine", kColorDecision, 0},
    {"NodeSplitLine", kColorSplit, 0},
    {"NodeJoinLine", kColorJoin, 0},
    {"NodeServiceCallLine", kColorServiceCall, 0x800000},
    {"NodeEndSuccessLine", kColorEndSuccess, 0x008000},
    {"NodeEndFailureLine", kColorEndFailure, 0},
    {"NodeBreakLine", kColorBreak, 0},
    {"BOProbeLine", kColorProbeMarker, 0},
    {"LinkColorTransition", kColorLinkTransition, 0xFF0000},
    {"LinkColorServiceCall", kColorLinkService, 0x800000},
};

constexpr ColorValue kFillColors[] = {
    {"NodeStartFill", kColorStart, 0x008000},
    {"NodeActionFill", kColorAction, 0xC0DCC0},
    {"NodeSubDiagramFill", kColorSubDiagram, 0xF0CAA6},
    {"NodeIteratorFill", kColorIterator, 0xFFFF00},
    {"NodeDecisionFill", kColorDecision, 0xFFFF00},
    {"NodeSplitFill", kColorSplit, 0xFFFF00},
    {"NodeJoinFill", kColorJoin, 0xFFFF00},
    {"NodeServiceCallFill", kColorServiceCall, 0x808080},
    {"NodeEndSuccessFill", kColorEndSuccess, 0x00FF00},
    {"NodeEndFailureFill", kColorEndFailure, 0x007FFF},
    {"NodeBreakOuterFill", kColorBreak, 0xFFFF00},
    {"BOProbeFill", kColorProbeMarker, 0x0000FF},
};

// The other colours: getter and setter of the scheme's user set.
struct OtherColor {
    const char* pszName;
    DWORD dwDefault;
    DWORD (CDiagramColors::*get)(int) const;
    void (CDiagramColors::*set)(DWORD);
};

constexpr OtherColor kOtherColors[] = {
    {"LinkColorDisconnected", 0x0000FF, &CDiagramColors::GetDisconnectedLinkColor,
     &CDiagramColors::SetDisconnectedLinkColor},
    {"NormalDecisionBranchFill", 0xFF0000, &CDiagramColors::GetNormalBranchColor,
     &CDiagramColors::SetNormalBranchColor},
    {"ExceptionDecisionBranchFill", 0x0000FF, &CDiagramColors::GetExceptionBranchColor,
     &CDiagramColors::SetExceptionBranchColor},
    {"DefaultDecisionBranchFill", 0, &CDiagramColors::GetDefaultBranchColor, &CDiagramColors::SetDefaultBranchColor},
    {"NotUsedDecisionBranchFill", 0xFFFF00, &CDiagramColors::GetNotUsedBranchColor,
     &CDiagramColors::SetNotUsedBranchColor},
    {"DiagramBackground", 0xFFFFFF, &CDiagramColors::GetBackgroundColor, &CDiagramColors::SetBackgroundColor},
};

// Kept apart from kOtherColors because these values live in their own section and are saved by
// SaveVariableEditorColors, not by SaveDiagramColors.
constexpr OtherColor kEditorColorValues[] = {
    {"StdImportsSectionFill", 0xC0C0C0, &CDiagramColors::GetStdImportsSectionColor,
     &CDiagramColors::SetStdImportsSectionColor},
    {"PortsSectionFill", 0xC0C0C0, &CDiagramColors::GetPortsSectionColor, &CDiagramColors::SetPortsSectionColor},
    {"TabImportsSectionFill", 0xC0C0C0, &CDiagramColors::GetTabImportsSectionColor,
     &CDiagramColors::SetTabImportsSectionColor},
    {"TabVariablesSectionFill", 0xC0C0C0, &CDiagramColors::GetTabVariablesSectionColor,
     &CDiagramColors::SetTabVariablesSectionColor},
};

} // namespace

CFlowwrightRegistry::CFlowwrightRegistry() : CWinRegistry("Orrisant", kProfile) {}

int CFlowwrightRegistry::GetRegistryVersion()
{
    // 0 stands for "no version stored", so it cannot serve as a real version number.
    return GetProfileIntA(kSettings, "Registry Version", 0);
}

// Any difference counts, not just an older version: with nVersion 1, a stored 2 and a missing
// version (read as 0) both wipe the settings.
void CFlowwrightRegistry::CheckRegistryVersion(int nVersion)
{
    if (GetRegistryVersion() == nVersion)
        return;
    // The wipe takes the version value with it, so the new version must be written afterwards. In
    // the other order the next start would find 0 and wipe again.
    CleanUp();
    WriteProfileInt(kSettings, "Registry Version", nVersion);
}

// The arguments are both input and output: a number that cannot be parsed leaves the caller's
// value as it was. The default text applies only when nothing is stored, not to fill gaps in a
// short text.
void CFlowwrightRegistry::GetMainFrameGeometry(bool& bMaximized, int& nLeft, int& nTop, int& nRight, int& nBottom)
{
    const CString strText = GetProfileStringA(kSettings, "Main Frame Geometry", "0, 0, 0, 600, 500");
    // Seeded from the caller's flag, so that a text without a leading number gives the same flag
    // back.
    int nMax = bMaximized ? 1 : 0;
    // Parsing stops at the first mismatch. "1, 30, 40" sets the flag, left 30 and top 40, and
    // leaves right and bottom alone.
    std::sscanf(strText, kGeometryFormat, &nMax, &nLeft, &nTop, &nRight, &nBottom);
    bMaximized = nMax != 0;
}

void CFlowwrightRegistry::SetMainFrameGeometry(bool bMaximized, int nLeft, int nTop, int nRight, int nBottom)
{
    CString strText;
    strText.Format(kGeometryFormat, bMaximized ? 1 : 0, nLeft, nTop, nRight, nBottom);
    WriteProfileStringA(kSettings, "Main Frame Geometry", strText);
}

// clang-format off
#define FLOWWRIGHT_FLAG(Name, Section, Entry, Default)                                                         \
    bool CFlowwrightRegistry::Get##Name() { return GetProfileBool(Section, Entry, Default); }                 \
    void CFlowwrightRegistry::Set##Name(bool bOn) { WriteProfileBool(Section, Entry, bOn); }
// clang-format on

FLOWWRIGHT_FLAG(ChildFrameMaximized, kSettings, "Child Frame Maximized", false)
FLOWWRIGHT_FLAG(ShowSubdiagramID, kSettings, "Show Subdiagram ID", true)
FLOWWRIGHT_FLAG(WorkBookMDI, kCustom, "WorkBook MDI", true)
FLOWWRIGHT_FLAG(ShowSymbolPorts, kCustom, "Show Symbol Ports", false)
FLOWWRIGHT_FLAG(AutoStartNode, kCustom, "Auto Start Node", true)
FLOWWRIGHT_FLAG(InplaceEditEmptyCode, kCustom, "Inplace Edit Empty Code", false)
FLOWWRIGHT_FLAG(InplaceEditAlways, kCustom, "Inplace Edit Always", false)
FLOWWRIGHT_FLAG(ShowUnusedDecisionBranchPort, kCustom, "Show Unused Decision Branch Port", false)
FLOWWRIGHT_FLAG(HideStandardImportsSection, kCustom, "Hide Standard Imports Section", false)
FLOWWRIGHT_FLAG(HidePortsAndTriggersSection, kCustom, "Hide Ports And Triggers Section", false)

#undef FLOWWRIGHT_FLAG

CString CFlowwrightRegistry::GetLastVisitedDir()
{
    return GetProfileStringA(kSettings, "LastVisitedDir", "");
}

void CFlowwrightRegistry::SetLastVisitedDir(const CString& strDir)
{
    WriteProfileStringA(kSettings, "LastVisitedDir", strDir);
}

// Overwrites each colour named in the tables, with the stored value or the default, so unsaved
// changes in the scheme are lost.
void CFlowwrightRegistry::LoadColors(CDiagramColors& colors)
{
    auto read = [this](const char* pszSection, const char* pszName, DWORD dwDefault) {
        // The profile holds ints, so colours are cast on the way in and back again on the way out.
        return static_cast<DWORD>(GetProfileIntA(pszSection, pszName, static_cast<int>(dwDefault)));
    };
    colors.m_bBlackAndWhite = GetProfileBool(kDiagramColors, "UseBlackAndWhite", false);
    for (const ColorValue& value : kLineColors)
        colors.SetLineColor(value.nIndex, read(kDiagramColors, value.pszName, value.dwDefault));
    for (const ColorValue& value : kFillColors)
        colors.SetFillColor(value.nIndex, read(kDiagramColors, value.pszName, value.dwDefault));
    for (const OtherColor& value : kOtherColors)
        (colors.*value.set)(read(kDiagramColors, value.pszName, value.dwDefault));
    // The value names of both styles must stay letter for letter those that SaveDiagramColors
    // writes.
    colors.m_nTransitionLinkStyle = GetProfileIntA(kDiagramColors, "LinkSytleTransition", 0);
    colors.m_nServiceLinkStyle = GetProfileIntA(kDiagramColors, "LinkSytleService", 2);
    for (const OtherColor& value : kEditorColorValues)
        (colors.*value.set)(read(kEditorColors, value.pszName, value.dwDefault));
}

void CFlowwrightRegistry::SaveDiagramColors(const CDiagramColors& colors)
{
    WriteProfileBool(kDiagramColors, "UseBlackAndWhite", colors.m_bBlackAndWhite);
    WriteProfileInt(kDiagramColors, "LinkSytleTransition", colors.m_nTransitionLinkStyle);
    WriteProfileInt(kDiagramColors, "LinkSytleService", colors.m_nServiceLinkStyle);
    // In black and white the scheme shows no colours of its own: the stored
    // ones stay for the return to colour.
    if (colors.m_bBlackAndWhite)
        return;
    // The user set is asked for by name, since it is the one the setters in LoadColors fill.
    for (const ColorValue& value : kLineColors)
        WriteProfileInt(kDiagramColors, value.pszName, static_cast<int>(colors.GetLineColor(value.nIndex, kSetUser)));
    for (const ColorValue& value : kFillColors)
        WriteProfileInt(kDiagramColors, value.pszName, static_cast<int>(colors.GetFillColor(value.nIndex, kSetUser)));
    for (const OtherColor& value : kOtherColors)
        WriteProfileInt(kDiagramColors, value.pszName, static_cast<int>((colors.*value.get)(kSetUser)));
}

// A null scheme is accepted and leaves the stored values alone. Unlike SaveDiagramColors, this
// does not look at the black-and-white switch.
void CFlowwrightRegistry::SaveVariableEditorColors(const CDiagramColors* pColors)
{
    if (pColors == nullptr)
        return;
    for (const OtherColor& value : kEditorColorValues)
        WriteProfileInt(kEditorColors, value.pszName, static_cast<int>((pColors->*value.get)(kSetUser)));
}

} // namespace flowwright
