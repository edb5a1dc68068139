// A frame of the tests' own carrying the three panes beside the frame
// (Library, Content, Properties), each in a docking bar, and relaying the
// panes' messages as a fragment frame does: a library selection to the
// Content pane and the Properties grid, a content selection to the grid, a
// collection notice to the Library and Content panes except its sender.
#pragma once

#include <blockwright/aemessages.h>
#include <blockwright/ccontentwnd.h>
#include <blockwright/clibrarywnd.h>
#include <blockwright/cpropertieswnd.h>

#include <afx/cframewnd.h>
#include <toolkit/seccontrolbar.h>

#include <QApplication>
#include <QLayout>
#include <QMainWindow>
#include <QWidget>

#include <vector>

namespace blockwrighttest {

// The panes in their bars, made in a frame.
struct CPaneSet {
    SECControlBar libraryBar;
    SECControlBar contentBar;
    SECControlBar propertiesBar;
    blockwright::CLibraryWnd library;
    blockwright::CContentWnd content;
    blockwright::CPropertiesWnd properties;

    bool Build(CFrameWnd* pFrame)
    {
        pFrame->EnableDocking(CBRS_ALIGN_ANY);
        const struct {
            SECControlBar* pBar;
            CWnd* pPane;
            const char* pszTitle;
            UINT nBarId;
            UINT nDock;
        } bars[] = {
            {&libraryBar, &library, "Library", 3857, AFX_IDW_DOCKBAR_LEFT},
            {&contentBar, &content, "Content", 3858, AFX_IDW_DOCKBAR_LEFT},
            {&propertiesBar, &properties, "Properties", 3859, AFX_IDW_DOCKBAR_RIGHT},
        };
        for (const auto& b : bars) {
            if (!b.pBar->Create(pFrame, b.pszTitle, WS_CHILD | WS_VISIBLE | CBRS_LEFT, b.nBarId))
                return false;
            BOOL bMade = FALSE;
            if (b.pPane == &library)
                bMade = library.Create(b.pBar, 25009);
            else if (b.pPane == &content)
                bMade = content.Create(b.pBar, 25011);
            else
                bMade = properties.Create(b.pBar, 25012);
            if (!bMade)
                return false;
            b.pBar->SetContent(b.pPane);
            b.pBar->EnableDocking(CBRS_ALIGN_ANY);
            pFrame->DockControlBar(b.pBar, b.nDock);
        }
        return true;
    }
};

// Made with new; DestroyWindow deletes it.
class CPanesFrame : public CFrameWnd {
public:
    CPaneSet m_panes;
    CWnd m_canvas; // stands for the canvas view, which adds collections
    std::vector<UINT> m_relayed;

    bool Build()
    {
        if (!Create(nullptr, "Panes"))
            return false;
        GetWidget()->resize(900, 560);
        if (!m_panes.Build(this))
            return false;
        if (!m_canvas.Create(nullptr, "Canvas", WS_CHILD | WS_VISIBLE, CRect(0, 0, 200, 200), this, 59648))
            return false;
        ShowWindow(SW_SHOW);
        QApplication::processEvents();
        return true;
    }

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        using namespace blockwright;
        const auto live = [](CWnd& wnd) { return wnd.GetSafeHwnd() != nullptr; };
        switch (message) {
        case WM_AE_LIBSELCHANGED:
            m_relayed.push_back(message);
            if (live(m_panes.content))
                m_panes.content.SendMessage(message, wParam, lParam);
            if (live(*m_panes.properties.GetGrid()))
                m_panes.properties.GetGrid()->SendMessage(message, wParam, lParam);
            return 1;
        case WM_AE_CONTENTSELCHANGED:
            m_relayed.push_back(message);
            if (live(*m_panes.properties.GetGrid()))
                m_panes.properties.GetGrid()->SendMessage(message, wParam, lParam);
            return 1;
        case WM_AE_COLLECTIONADDED:
        case WM_AE_COLLECTIONDELETED:
            m_relayed.push_back(message);
            for (CWnd* pPane : {static_cast<CWnd*>(&m_panes.library), static_cast<CWnd*>(&m_panes.content)}) {
                if (live(*pPane) && pPane->GetSafeHwnd() != reinterpret_cast<HWND>(lParam))
                    pPane->SendMessage(message, wParam, lParam);
            }
            return 1;
        default: return CFrameWnd::WindowProc(message, wParam, lParam);
        }
    }
};

} // namespace blockwrighttest
