// CDiagramColors: the colours of the diagram and of the variable editor: a
// user set (what the settings hold), a default set (fixed at construction)
// and a black-and-white mode, by colour index. Colours are Windows colour
// values, 0x00BBGGRR.
#pragma once

#include <flowwrightmodel/flowwrightmodel_export.h>

#include <win/wintypes.h>

namespace flowwright {

// Colour index, shared by line and fill colours.
enum EColorIndex : int {
    kColorStart = 0,
    kColorAction = 1,
    kColorSubDiagram = 2,
    kColorIterator = 3,
    kColorDecision = 4,
    kColorSplit = 5,
    kColorJoin = 6,
    kColorServiceCall = 7,
    kColorEndSuccess = 8,
    kColorEndFailure = 9,
    kColorBreak = 10,
    kColorLinkTransition = 11,
    kColorLinkService = 12,
    kColorProbeMarker = 13,
    kColorIndexCount = 14
};

// Colour sets, the last argument of every colour query.
enum EColorSet : int { kSetCurrent = 0, kSetUser = 1, kSetDefault = 2, kSetBlackAndWhite = 3 };

class FLOWWRIGHTMODEL_EXPORT CDiagramColors {
public:
    // Both sets hold the defaults.
    CDiagramColors();
    virtual ~CDiagramColors();

    // An index outside 0..13 gives the black-and-white value; so does a set
    // other than 0, 1 and 2.
    DWORD GetLineColor(int nIndex, int nSet = kSetCurrent) const;
    DWORD GetFillColor(int nIndex, int nSet = kSetCurrent) const;
    DWORD GetDisconnectedLinkColor(int nSet = kSetCurrent) const;
    DWORD GetBreakInnerFillColor(int nSet = kSetCurrent) const;
    DWORD GetNotUsedBranchColor(int nSet = kSetCurrent) const;
    DWORD GetNormalBranchColor(int nSet = kSetCurrent) const;
    DWORD GetExceptionBranchColor(int nSet = kSetCurrent) const;
    DWORD GetDefaultBranchColor(int nSet = kSetCurrent) const;
    DWORD GetBackgroundColor(int nSet = kSetCurrent) const;
    // The variable editor's sections: always the user value.
    DWORD GetStdImportsSectionColor(int nSet = kSetCurrent) const;
    DWORD GetPortsSectionColor(int nSet = kSetCurrent) const;
    DWORD GetTabImportsSectionColor(int nSet = kSetCurrent) const;
    DWORD GetTabVariablesSectionColor(int nSet = kSetCurrent) const;

    // The user set, as the settings fill it (an index outside 0..13 is ignored).
    void SetLineColor(int nIndex, DWORD color);
    void SetFillColor(int nIndex, DWORD color);
    void SetDisconnectedLinkColor(DWORD color) { m_user.disconnected = color; }
    void SetBreakInnerFillColor(DWORD color) { m_user.breakInner = color; }
    void SetNotUsedBranchColor(DWORD color) { m_user.notUsedBranch = color; }
    void SetNormalBranchColor(DWORD color) { m_user.normalBranch = color; }
    void SetExceptionBranchColor(DWORD color) { m_user.exceptionBranch = color; }
    void SetDefaultBranchColor(DWORD color) { m_user.defaultBranch = color; }
    void SetStdImportsSectionColor(DWORD color) { m_user.stdImports = color; }
    void SetPortsSectionColor(DWORD color) { m_user.ports = color; }
    void SetTabImportsSectionColor(DWORD color) { m_user.tabImports = color; }
    void SetTabVariablesSectionColor(DWORD color) { m_user.tabVariables = color; }
    void SetBackgroundColor(DWORD color) { m_user.background = color; }

    // Read and written directly by the kinds and the option pages.
    bool m_bBlackAndWhite = false;
    int m_nTransitionLinkStyle = 0;
    int m_nServiceLinkStyle = 2;

private:
    struct ColorSet {
        DWORD line[kColorIndexCount];
        DWORD fill[kColorIndexCount];
        DWORD disconnected;
        DWORD breakInner;
        DWORD notUsedBranch;
        DWORD normalBranch;
        DWORD exceptionBranch;
        DWORD defaultBranch;
        DWORD stdImports;
        DWORD ports;
        DWORD tabImports;
        DWORD tabVariables;
        DWORD background;
    };
    // The set a query reads: user or default; null for black and white.
    const ColorSet* Pick(int nSet) const;

    ColorSet m_user;
    ColorSet m_default;
};

} // namespace flowwright
