// The private messages with which the debugger's call-back servant and the
// test-run worker reach the main frame, and the strings they name.
#pragma once

#include <win/wintypes.h>

namespace mapwrightclassic {

// A debugger notice: lParam a CRZRTEDebugContextInfo the receiver owns
// (the servant's own breakpoint message, WM_USER + 500).
inline constexpr UINT WM_MWC_DEBUGEVENT = 0x05F4;
// wParam a string id for the output pane.
inline constexpr UINT WM_MWC_OUTPUTSTRING = 0x19B6;
inline constexpr UINT WM_MWC_TESTRUNDONE = 0x19B7;
inline constexpr UINT WM_MWC_REFRESHINPUTS = 0x19BA;

// Views are told with this hint when breakpoint marks change.
inline constexpr int kHintBreakpoints = 4;

enum : UINT {
    kIdsNoTestObject = 341,     // a source window has no test business object
    kIdsNotCompiled = 346,      // asked: compile first?
    kIdsTestRunNoResults = 347, // the run returned no business objects
    kIdsTestRunResults = 348,   // the run returned business objects
    kIdsDebuggerSilent = 33764, // the server did not answer a debugger call in time (its name, seconds)
    kIdsTestRunSilent = 33766   // a test run waits longer than it should (the server's name, seconds)
};

} // namespace mapwrightclassic
