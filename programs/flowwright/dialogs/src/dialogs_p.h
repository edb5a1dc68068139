// What the dialogs' sources share: their resource library, messages with
// names put in as arguments, the description limit and the project
// selector.
#pragma once

#include <utils/resmodule.h>

#include <afx/cstring.h>
#include <win/wintypes.h>

class CComboBox;
class CEdit;
class CWnd;

namespace flowwright {

class CZTServer;

inline constexpr CResModule kFlowwrightDialogsResources("FlowwrightDialogsRes.dll");
using CFlowwrightDialogsResources = CResScopeOf<kFlowwrightDialogsResources>;

inline constexpr auto DialogsString = ResString<kFlowwrightDialogsResources>;

// The resource text with the names as its "%s" arguments (a name is never
// read as a format).
CString DialogsMessage(UINT nId, const CString& strArg1, const CString& strArg2 = CString());

// A message box with OK; the button pressed.
int DialogsBox(const CString& strText);

// The description edit's limit: the text cut to its first 255 UTF-8 bytes
// (on a character boundary) and the edit limited to the cut text's length,
// or to 255 characters while the text stays below the limit. True when it
// cut the text.
bool ApplyDescriptionLimit(CWnd& dialog, int nEditId);

// The server's projects in the selector, each with image 0 of the
// application's small images, the current project selected (the first when
// it is not among them); nothing without a server, a connection or
// projects.
void FillProjectSelector(CComboBox& selector, CZTServer* pServer);

// The selected item's text; empty when none is selected.
CString SelectedText(CComboBox& selector);

} // namespace flowwright
