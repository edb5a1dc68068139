// The colours of the diagram and the variable editor.
#include <flowwrightmodel/cdiagramcolors.h>

namespace flowwright {
namespace {

// Colours are 0x00BBGGRR with red in the lowest byte, so 0x0000FF is red and 0xFF0000 is blue.
constexpr DWORD kBlack = 0x000000;
constexpr DWORD kWhite = 0xFFFFFF;
constexpr DWORD kRed = 0x0000FF;

// Line and fill tables share one index order: entry 7 here is the service call's outline and entry
// 7 below its fill. Keep both in step when a kind is added, because an initialiser list that is
// too short compiles and leaves the remaining entries 0, which is black.
constexpr DWORD kDefaultLine[kColorIndexCount] = {0x000000, 0x000000, 0x000000, 0x000000, 0x000000, 0x000000, 0x000000,
                                                  0x800000, // service call: navy
                                                  0x008000, // successful end: green
                                                  0x000000, 0x000000,
                                                  0xFF0000, // transition link: blue
                                                  0x800000, // service link: navy
                                                  0x000000};
constexpr DWORD kDefaultFill[kColorIndexCount] = {0x008000, // start: green
                                                  0xC0DCC0, // action: pale green
                                                  0xF0CAA6, // sub-diagram: pale blue
                                                  0xFFFF00, 0xFFFF00,
                                                  0xFFFF00, 0xFFFF00, // iterator, decision, split, join: cyan
                                                  0x808080,           // service call: grey
                                                  0x00FF00,           // successful end: lime
                                                  0x007FFF,           // failed end: orange
                                                  0xFFFF00,           // break (outer): cyan
                                                  0xFF0000,           // transition link
                                                  0x800000,           // service link
                                                  0x0000FF};          // probe marker: red

// Guards every use of a caller's index on the arrays; kColorIndexCount itself is already outside.
bool InRange(int nIndex)
{
    return nIndex >= 0 && nIndex < kColorIndexCount;
}

} // namespace

CDiagramColors::CDiagramColors()
{
    for (int i = 0; i < kColorIndexCount; ++i) {
        m_default.line[i] = kDefaultLine[i];
        m_default.fill[i] = kDefaultFill[i];
    }
    m_default.disconnected = kRed;
    m_default.breakInner = kBlack;
    m_default.notUsedBranch = 0xFFFF00;
    m_default.normalBranch = 0xFF0000;
    m_default.exceptionBranch = kRed;
    m_default.defaultBranch = kBlack;
    m_default.stdImports = 0xC0C0C0;
    m_default.ports = 0xC0C0C0;
    m_default.tabImports = 0xC0C0C0;
    m_default.tabVariables = 0xC0C0C0;
    m_default.background = kWhite;
    // The user set starts as a copy of the defaults. This must stay after the last m_default
    // assignment, or the user set would miss the values filled in later.
    m_user = m_default;
}

CDiagramColors::~CDiagramColors() = default;

// Turns a set number into stored colours. The current set is resolved first, to black and white or
// to the user's. Black and white has no stored set, so it gives null like an unknown number, and
// each getter that calls this then supplies its own fixed colour.
const CDiagramColors::ColorSet* CDiagramColors::Pick(int nSet) const
{
    if (nSet == kSetCurrent)
        nSet = m_bBlackAndWhite ? kSetBlackAndWhite : kSetUser;
    switch (nSet) {
    case kSetUser: return &m_user;
    case kSetDefault: return &m_default;
    default: return nullptr;
    }
}

DWORD CDiagramColors::GetLineColor(int nIndex, int nSet) const
{
    const ColorSet* pSet = Pick(nSet);
    // Black serves both a missing set and an index out of range, so a bad index goes unnoticed
    // even with the user's set.
    return pSet != nullptr && InRange(nIndex) ? pSet->line[nIndex] : kBlack;
}

DWORD CDiagramColors::GetFillColor(int nIndex, int nSet) const
{
    const ColorSet* pSet = Pick(nSet);
    // The fallback is white here, against black for lines, so that in black and white a shape
    // keeps a visible outline and readable inside.
    return pSet != nullptr && InRange(nIndex) ? pSet->fill[nIndex] : kWhite;
}

DWORD CDiagramColors::GetDisconnectedLinkColor(int nSet) const
{
    const ColorSet* pSet = Pick(nSet);
    // Unlike the other line colours this one falls back to red, so a link that is not connected
    // still stands out in black and white.
    return pSet != nullptr ? pSet->disconnected : kRed;
}

DWORD CDiagramColors::GetBreakInnerFillColor(int nSet) const
{
    const ColorSet* pSet = Pick(nSet);
    return pSet != nullptr ? pSet->breakInner : kBlack;
}

DWORD CDiagramColors::GetNotUsedBranchColor(int nSet) const
{
    const ColorSet* pSet = Pick(nSet);
    // The four branch getters all fall back to black, so branch kinds cannot be told apart by
    // colour in black and white.
    return pSet != nullptr ? pSet->notUsedBranch : kBlack;
}

DWORD CDiagramColors::GetNormalBranchColor(int nSet) const
{
    const ColorSet* pSet = Pick(nSet);
    return pSet != nullptr ? pSet->normalBranch : kBlack;
}

DWORD CDiagramColors::GetExceptionBranchColor(int nSet) const
{
    const ColorSet* pSet = Pick(nSet);
    return pSet != nullptr ? pSet->exceptionBranch : kBlack;
}

DWORD CDiagramColors::GetDefaultBranchColor(int nSet) const
{
    const ColorSet* pSet = Pick(nSet);
    return pSet != nullptr ? pSet->defaultBranch : kBlack;
}

DWORD CDiagramColors::GetBackgroundColor(int nSet) const
{
    const ColorSet* pSet = Pick(nSet);
    return pSet != nullptr ? pSet->background : kWhite;
}

DWORD CDiagramColors::GetStdImportsSectionColor(int /*nSet*/) const
{
    // The section colours ignore the set asked for: the user's value comes back even for the
    // default set or in black and white. The same holds for the three getters that follow.
    return m_user.stdImports;
}

DWORD CDiagramColors::GetPortsSectionColor(int /*nSet*/) const
{
    return m_user.ports;
}

DWORD CDiagramColors::GetTabImportsSectionColor(int /*nSet*/) const
{
    return m_user.tabImports;
}

DWORD CDiagramColors::GetTabVariablesSectionColor(int /*nSet*/) const
{
    return m_user.tabVariables;
}

void CDiagramColors::SetLineColor(int nIndex, DWORD color)
{
    // Only the user set is written, so the defaults stay available through kSetDefault. An index
    // out of range, such as -1, is dropped without notice.
    if (InRange(nIndex))
        m_user.line[nIndex] = color;
}

void CDiagramColors::SetFillColor(int nIndex, DWORD color)
{
    if (InRange(nIndex))
        m_user.fill[nIndex] = color;
}

} // namespace flowwright
