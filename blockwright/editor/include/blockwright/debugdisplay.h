// The editor's debug displays: small light-yellow boxes with a black frame
// that show a text, or a titled list, at a point of the screen, above every
// window. They take no input and stay until CleanDebugDisplays (the "Clean
// Debug Displays" command, or the end of the session) takes them away.
#pragma once

#include <blockwrighteditor/blockwrighteditor_export.h>

#include <afx/cstring.h>

#include <vector>

class CStringArray;

namespace blockwright {

// One line of text at a screen point (the box's top-left corner).
BLOCKWRIGHTEDITOR_EXPORT void ShowDebugText(const CString& strText, int x, int y);
// The title followed by ":", then each string on a line of its own, indented
// by three spaces ("<None>" for an empty list).
BLOCKWRIGHTEDITOR_EXPORT void ShowDebugList(const CStringArray& arrStrings, int x, int y, const CString& strTitle);
// The text a list display shows.
BLOCKWRIGHTEDITOR_EXPORT CString DebugListText(const CStringArray& arrStrings, const CString& strTitle);

// A debug display on the screen: its text and its screen point.
struct DebugDisplay {
    CString text;
    int x = 0;
    int y = 0;
};
// The displays on the screen now, oldest first.
BLOCKWRIGHTEDITOR_EXPORT std::vector<DebugDisplay> GetDebugDisplays();
// Takes every debug display away.
BLOCKWRIGHTEDITOR_EXPORT void CleanDebugDisplays();

} // namespace blockwright
