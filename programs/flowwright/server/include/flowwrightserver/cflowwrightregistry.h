// CFlowwrightRegistry: Flowwright's per-user settings under
// HKEY_CURRENT_USER\software\Orrisant\Flowwright <version>. A short-lived
// object: every reader and writer makes one, calls one accessor and drops
// it; nothing is cached. Every value reads as its default when missing;
// write failures are not reported.
#pragma once

#include <flowwrightserver/flowwrightserver_export.h>

#include <utils/winregistry.h>

#include <afx/cstring.h>

namespace flowwright {

class CDiagramColors;

class FLOWWRIGHTSERVER_EXPORT CFlowwrightRegistry : public CWinRegistry {
public:
    // The profile "Flowwright " followed by the tool version.
    static constexpr char kProfile[] = "Flowwright 4.2.1.0";

    CFlowwrightRegistry();

    // Clears every stored setting when the stored "Registry Version" is not
    // nVersion, then writes nVersion.
    void CheckRegistryVersion(int nVersion);
    int GetRegistryVersion();

    // "maximized, left, top, right, bottom"; fields the text lacks stay as
    // the caller set them.
    void GetMainFrameGeometry(bool& bMaximized, int& nLeft, int& nTop, int& nRight, int& nBottom);
    void SetMainFrameGeometry(bool bMaximized, int nLeft, int nTop, int nRight, int nBottom);

    bool GetChildFrameMaximized();
    void SetChildFrameMaximized(bool bOn);
    bool GetShowSubdiagramID();
    void SetShowSubdiagramID(bool bOn);
    CString GetLastVisitedDir();
    void SetLastVisitedDir(const CString& strDir);

    bool GetWorkBookMDI();
    void SetWorkBookMDI(bool bOn);
    bool GetShowSymbolPorts();
    void SetShowSymbolPorts(bool bOn);
    bool GetAutoStartNode();
    void SetAutoStartNode(bool bOn);
    bool GetInplaceEditEmptyCode();
    void SetInplaceEditEmptyCode(bool bOn);
    bool GetInplaceEditAlways();
    void SetInplaceEditAlways(bool bOn);
    bool GetShowUnusedDecisionBranchPort();
    void SetShowUnusedDecisionBranchPort(bool bOn);
    bool GetHideStandardImportsSection();
    void SetHideStandardImportsSection(bool bOn);
    bool GetHidePortsAndTriggersSection();
    void SetHidePortsAndTriggersSection(bool bOn);

    // Every "Diagram Colors" and "Variable Editor Colors" value into the
    // scheme's user set, each with its default.
    void LoadColors(CDiagramColors& colors);
    // The black-and-white switch and the link styles; the colours only in
    // colour mode, so that colours stored earlier survive black and white.
    void SaveDiagramColors(const CDiagramColors& colors);
    // Nothing for null.
    void SaveVariableEditorColors(const CDiagramColors* pColors);
};

} // namespace flowwright
