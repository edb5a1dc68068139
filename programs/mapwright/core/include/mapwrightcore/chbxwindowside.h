// CHBXWindowSide: what the server facade (CZTHBXServer) needs from the
// program's windows and its map document, which the facade's library does
// not reach: its failure boxes, the output window's lines, the main
// window and the result windows by their handles, the program's answer to
// a console log-on, log-off or project change, and the map document's
// file. The document library installs its side when it loads
// (SetHBXWindowSide); without one the facade runs headless: no box, no
// line, no window, and a map document is never saved.
#pragma once

#include <mapwrightcore/mapwrightcore_export.h>

#include <afx/cstring.h>
#include <win/wintypes.h>

class CStringArray;
class CWnd;

namespace mapwright {

class CZTMapDocument;

class MAPWRIGHTCORE_EXPORT CHBXWindowSide {
public:
    CHBXWindowSide() = default;
    CHBXWindowSide(const CHBXWindowSide&) = delete;
    CHBXWindowSide& operator=(const CHBXWindowSide&) = delete;
    virtual ~CHBXWindowSide();

    // The program's main window: whether it exists, and its handle (null
    // when it does not).
    virtual bool HasMainWindow() { return false; }
    virtual HWND GetMainWindow() { return nullptr; }
    // A window's handle (null for a null window).
    virtual HWND GetWindowHandle(CWnd* /*pWnd*/) { return nullptr; }

    // A trace line for the output window, written only in verbose mode.
    virtual void Trace(const CString& /*strLine*/) {}

    // The facade's boxes: a communication failure with its reason, the
    // server's connection down, a console log-on that failed.
    virtual void ReportCommsError(const CString& /*strMessage*/) {}
    virtual void ReportServerNotConnected() {}
    virtual void ReportSysdeskLogOnFailed() {}

    // The watches' lines in the output window: the server silent (bRunHeld:
    // a test run waits for it) or back, the console silent or back.
    virtual void SayServerSilent(const CString& /*strServer*/, bool /*bRunHeld*/) {}
    virtual void SayServerBack(const CString& /*strServer*/) {}
    virtual void SayConsoleSilent() {}
    virtual void SayConsoleBack() {}

    // The program's answer to a console log-on and log-off, and to a new
    // current project.
    virtual void OnSysdeskConnected() {}
    virtual void OnSysdeskDisconnected() {}
    virtual void OnProjectChanged(const CString& /*strProject*/) {}

    // A test run's end, sent to its result window on the window thread (the
    // run's worker waits meanwhile); the window copies the results while it
    // handles it.
    virtual void SendTestRunFinished(HWND /*hResultWnd*/, bool /*bRan*/, CStringArray* /*pResults*/) {}

    // Saves the map document to the file; false when it did not.
    virtual bool SaveDocument(CZTMapDocument* /*pDocument*/, const CString& /*strPath*/) { return false; }
};

// Installs the side (null: the headless one); the caller keeps it alive
// while installed.
MAPWRIGHTCORE_EXPORT void SetHBXWindowSide(CHBXWindowSide* pSide);
// The installed side, or the headless one.
MAPWRIGHTCORE_EXPORT CHBXWindowSide& GetHBXWindowSide();

} // namespace mapwright
