#include "apptestfixture_p.h"

#include <monitorapp/cmainframe.h>
#include <monitorapp/cmonitorapp.h>
#include <monitorapp/cstatviews.h>
#include <monitorapp/dlgmonitor.h>

#include <monitor/crzobj.h>

#include <afx/ccmdui.h>
#include <afx/cwnd.h>

#include <QApplication>
#include <QWidget>

#include <istream>
#include <string>

namespace monitor::apptest {

namespace {

CMonitorApp* g_pApp = nullptr;
CString g_strFigures;

DlgMonitor* SystemView()
{
    CMainFrame* pFrame = g_pApp != nullptr ? g_pApp->GetMainFrame() : nullptr;
    return pFrame != nullptr ? dynamic_cast<DlgMonitor*>(pFrame->GetActiveView()) : nullptr;
}

TreeMonitor* ListNamed(DlgMonitor& view, const std::string& strList)
{
    if (strList == "collaborations")
        return &view.m_collaborations;
    if (strList == "connectors")
        return &view.m_connectors;
    if (strList == "maps")
        return &view.m_maps;
    if (strList == "relationships")
        return &view.m_relationships;
    return nullptr;
}

const char* LightNameOf(int nImage)
{
    for (const char* pszName : {"LightGreen", "LightYellow", "LightRed", "LightNone"})
        if (LookupImage(pszName) == nImage)
            return pszName;
    return "none";
}

void Lists(std::istream&)
{
    if (DlgMonitor* pView = SystemView()) {
        for (const char* pszList : {"collaborations", "connectors", "maps", "relationships"}) {
            TreeMonitor* pList = ListNamed(*pView, pszList);
            for (int i = 0; i < pList->GetItemCount(); ++i) {
                LVITEM item{};
                item.mask = LVIF_IMAGE;
                item.iItem = i;
                pList->GetItem(&item);
                Note("row", CString(pszList) + "\t" + pList->GetItemText(i, 0) + "\t" + LightNameOf(item.iImage) +
                                "\t" + pList->GetItemText(i, 1) + "\t" + pList->GetItemText(i, 2));
            }
        }
    }
    Note("lists", "end");
}

void Select(std::istream& args)
{
    std::string strList;
    args >> strList;
    const std::string strName = appfixture::RestOfLine(args);
    DlgMonitor* pView = SystemView();
    TreeMonitor* pList = pView != nullptr ? ListNamed(*pView, strList) : nullptr;
    if (pList != nullptr) {
        for (int i = 0; i < pList->GetItemCount(); ++i) {
            if (pList->GetItemText(i, 0) != strName.c_str())
                continue;
            pList->SetItemState(i, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
            for (const char* pszList : {"collaborations", "connectors", "maps", "relationships"})
                ListNamed(*pView, pszList)->m_nRightClicked = -1;
            pList->m_nRightClicked = i;
            Note("select", "1");
            return;
        }
    }
    Note("select", "0");
}

// "listitem\t<rect>" of the item on the screen (empty when not listed).
void ListItem(std::istream& args)
{
    std::string strList;
    args >> strList;
    const std::string strName = appfixture::RestOfLine(args);
    DlgMonitor* pView = SystemView();
    TreeMonitor* pList = pView != nullptr ? ListNamed(*pView, strList) : nullptr;
    for (int i = 0; pList != nullptr && i < pList->GetItemCount(); ++i) {
        if (pList->GetItemText(i, 0) != strName.c_str())
            continue;
        CRect rect;
        if (!pList->GetItemRect(i, &rect, LVIR_BOUNDS))
            break;
        pList->ClientToScreen(&rect);
        appfixture::NoteRect("listitem", rect.left, rect.top, rect.Width(), rect.Height());
        return;
    }
    Note("listitem", "");
}

void Run(std::istream& args)
{
    UINT nId = 0;
    args >> nId;
    CMainFrame* pFrame = g_pApp != nullptr ? g_pApp->GetMainFrame() : nullptr;
    if (pFrame == nullptr) {
        Note("run", "0");
        return;
    }
    // Asked as its menu item would be, then sent when enabled.
    struct Probe : CCmdUI {
        void Enable(BOOL bOn) override { m_bEnabled = bOn; }
        void SetCheck(int) override {}
        void SetRadio(BOOL) override {}
        void SetText(LPCTSTR) override {}
        BOOL m_bEnabled = TRUE;
    } state;
    state.m_nID = nId;
    state.DoUpdate(pFrame, TRUE);
    CString strLine;
    strLine.Format("%u\t%d", nId, state.m_bEnabled ? 1 : 0);
    if (state.m_bEnabled)
        pFrame->SendMessage(WM_COMMAND, nId, 0);
    Note("run", strLine);
}

// Clicks the button with the given id in the open modal dialog, as the
// person would; answers whether there was one to click.
void Press(std::istream& args)
{
    int nId = 0;
    args >> nId;
    QWidget* pModal = QApplication::activeModalWidget();
    CWnd* pDialog = pModal != nullptr ? CWnd::FromHandle(CWnd::GetHandleOf(pModal)) : nullptr;
    if (pDialog == nullptr || nId == 0 || pDialog->GetDlgItem(nId) == nullptr) {
        Note("press", "0");
        return;
    }
    CString strLine;
    strLine.Format("%d\t1", nId);
    Note("press", strLine);
    pDialog->SendMessage(WM_COMMAND, MAKEWPARAM(nId, BN_CLICKED), 0);
}

const appfixture::Verb kVerbs[] = {
    {"lists", Lists},
    {"select", Select},
    {"listitem", ListItem},
    {"run", Run},
    {"press", Press},
    {"statistics", [](std::istream& args) { NoteStatistics(appfixture::RestOfLine(args) == "refresh"); }}};

} // namespace

void Install()
{
    appfixture::Install("MONITOR");
}

void Start(CMonitorApp& app)
{
    g_pApp = &app;
    appfixture::Start(kVerbs);
}

void Stop()
{
    appfixture::Stop();
    g_pApp = nullptr;
}

void NoteFigures(const CString& strStart, const CString& strUp, const CString& strFailed)
{
    const CString strLine = strStart + "\t" + strUp + "\t" + strFailed;
    if (strLine == g_strFigures)
        return;
    g_strFigures = strLine;
    Note("figures", strLine);
}

} // namespace monitor::apptest
