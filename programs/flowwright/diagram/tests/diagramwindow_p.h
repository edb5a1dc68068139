// What the tests of the diagram windows share: the offscreen main frame with
// the diagram document template, the fixture template in the host's
// document with the clock pinned, and the fixture files.
#pragma once

#include "diagramtest_p.h"

#include <ctime>
#include <memory>
#include <string>

class CDocTemplate;
class CMDIChildWnd;
class SECMDIFrameWnd;

namespace flowwright {
class CFlowwrightDoc;
class CFlowwrightView;
} // namespace flowwright

namespace flowwrighttest {

// The time the tests pin the process clock to: 2026-12-15 21:05:09 GMT.
inline constexpr time_t kPinnedTime = 1797368709;

std::string ReadFixture(const char* pszName);
std::string FixturePath(const char* pszName);
// The printed template document without its declaration line.
std::string PrintedBody(flowwright::CZTTemplateDOM& dom);
// Replaces the host's template document by the text (without validation).
bool LoadTemplateText(flowwright::CZTTemplateDOM& dom, const std::string& text);

// The diagram document template: the diagram document, a plain MDI child
// frame and the diagram view.
CDocTemplate* MakeDiagramTemplate();

// An offscreen main frame (the application's main window while it lives)
// with the diagram template, and a recording host whose template document
// holds the diagram fixture (its UIDs registered).
struct DiagramWindows {
    CRecordingHost host;
    SECMDIFrameWnd* pMain = nullptr;
    std::unique_ptr<CDocTemplate> docTemplate;

    explicit DiagramWindows(const std::string& text = ReadFixture("diagram.ztt"));
    ~DiagramWindows();
    DiagramWindows(const DiagramWindows&) = delete;
    DiagramWindows& operator=(const DiagramWindows&) = delete;

    // Opens the diagram path in a new window (null when it does not open).
    flowwright::CFlowwrightDoc* Open(const char* pszPath);
    static flowwright::CFlowwrightView* ViewOf(flowwright::CFlowwrightDoc* pDoc);
    static CMDIChildWnd* FrameOf(flowwright::CFlowwrightDoc* pDoc);
    // Closes the document's window as the user does; true when it went.
    bool Close(flowwright::CFlowwrightDoc* pDoc);
    // Runs the event loop for a while.
    static void Pump(int nMs = 20);

private:
    CWnd* m_pPreviousMain = nullptr;
};

} // namespace flowwrighttest
