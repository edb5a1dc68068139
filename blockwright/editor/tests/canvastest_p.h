// The fixture of the canvas tests: a session against the stand-in console,
// one fragment opened in its frame (shown, at the Graphical tab), and
// helpers to drag onto the canvas, read what the host would save and take
// pictures (BW_PICTURES names a folder).
#pragma once

#include "editorfixture_p.h"

#include <blockwright/cactivitydoc.h>
#include <blockwright/cactivityframe.h>
#include <blockwright/cactivitystatusbar.h>
#include <blockwright/ccanvasview.h>
#include <blockwright/cgraphicalctrl.h>
#include <blockwright/clibrarywnd.h>
#include <blockwright/cobjcodeunit.h>
#include <blockwright/cobjfunc.h>
#include <blockwright/ceditorprofile.h>
#include <blockwright/cfragment.h>

#include <testsupport/programdriver.h>

#include <afx/afxole.h>
#include <afx/ccmdui.h>
#include <afx/commctrl.h>
#include <win/globalmem.h>

#include <QCoreApplication>
#include <QImage>
#include <QProcess>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <string>

namespace blockwrighttest {

struct CommandState : CCmdUI {
    bool enabled = false;
    void Enable(BOOL bOn) override { enabled = bOn != FALSE; }
};

inline bool StateOf(CCmdTarget& target, UINT nID)
{
    CommandState state;
    state.m_nID = nID;
    target.OnCmdMsg(nID, static_cast<int>(CN_UPDATE_COMMAND_UI), &state, nullptr);
    return state.enabled;
}

inline void Settle()
{
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
}

// Whether this process is the run on a private X server that
// RunOnPrivateXServer starts.
inline bool OnPrivateXServer()
{
    return std::getenv("BW_ON_XVFB") != nullptr;
}

// Runs one test of this program again on a private X server of its own
// (tests/display/on-xvfb.sh), BW_ON_XVFB set, and checks that it passed. A
// run that does not end within 150 s is ended and fails with what it had
// printed and what each of its processes was doing.
inline void RunOnPrivateXServer(const char* pszTest)
{
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("BW_ON_XVFB", "1");
    process.setProcessEnvironment(env);
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(ON_XVFB, {QCoreApplication::applicationFilePath(), QString("--gtest_filter=") + pszTest});
    ASSERT_TRUE(process.waitForStarted(10000));
    if (!process.waitForFinished(150000)) {
        const std::string partial = process.readAll().toStdString();
        const std::string processes = testsupport::ProcessTreeStacks(static_cast<pid_t>(process.processId()));
        process.kill();
        process.waitForFinished(5000);
        FAIL() << "the run on the private X server did not end within 150 s; its output so far:\n"
               << partial << "\nits processes:\n"
               << processes;
    }
    const std::string out = process.readAll().toStdString();
    if (process.exitCode() == 77)
        GTEST_SKIP() << "Xvfb is not installed (Debian package xvfb)";
    EXPECT_EQ(process.exitCode(), 0) << out;
    EXPECT_NE(out.find("[  PASSED  ] 1 test"), std::string::npos) << out;
}

class CanvasTest : public EditorTest {
protected:
    bool Open(const CString& strXml)
    {
        if (!blockwright::CActEditorSession::InitSession(blockwright::CSessionProfile::HOST_MAPWRIGHT) ||
            !OpenXml("canvas", strXml))
            return false;
        blockwright::CFragment* pFragment = blockwright::GetEditorProfile()->FindFragment("canvas");
        m_pFrame = pFragment != nullptr ? pFragment->GetFrame() : nullptr;
        m_pDoc = pFragment != nullptr ? pFragment->GetDocument() : nullptr;
        if (m_pFrame == nullptr || m_pDoc == nullptr)
            return false;
        m_pFrame->ShowWindow(SW_SHOW);
        m_pFrame->GetWidget()->window()->resize(1000, 700);
        m_pFrame->ActivateTab(blockwright::CActivityFrame::TAB_GRAPHICAL);
        m_pCanvas = m_pFrame->GetCanvasView();
        Settle();
        return m_pCanvas != nullptr;
    }

    // The code unit the host would be handed now.
    std::string Saved()
    {
        CString xml;
        EXPECT_TRUE(m_pDoc->BuildXml(xml, true));
        return xml.GetString();
    }

    // The one call of the shown code unit, or null.
    blockwright::CObjFunc* OnlyCall()
    {
        blockwright::CObjFunc* pFound = nullptr;
        const blockwright::CActivityObjects& objects = m_pDoc->GetRootCodeUnit()->GetObjects();
        for (INT_PTR i = 0; i < objects.GetSize(); ++i)
            if (auto* pCall = dynamic_cast<blockwright::CObjFunc*>(objects[i]))
                pFound = pCall;
        return pFound;
    }

    // The id of the first object of a kind in the root code unit (and, for
    // a call, of that block path): loading gives the objects new ids.
    CString IdOf(int nObjType, const char* pszPath = nullptr)
    {
        const blockwright::CActivityObjects& objects = m_pDoc->GetRootCodeUnit()->GetObjects();
        for (INT_PTR i = 0; i < objects.GetSize(); ++i) {
            if (objects[i]->GetObjType() != nObjType)
                continue;
            auto* pCall = dynamic_cast<blockwright::CObjFunc*>(objects[i]);
            if (pszPath == nullptr || (pCall != nullptr && pCall->GetPath() == pszPath))
                return objects[i]->GetId();
        }
        return CString();
    }

    // A control's rectangle on the canvas (client plus scroll).
    CRect CanvasRect(blockwright::CGraphicalCtrl* pCtrl)
    {
        CRect rect;
        pCtrl->GetWindowRect(&rect);
        m_pCanvas->ScreenToClient(&rect);
        rect.OffsetRect(m_pCanvas->GetDeviceScrollPosition());
        return rect;
    }

    HTREEITEM LibraryItem(std::initializer_list<const char*> path)
    {
        blockwright::CLibraryTree& tree = m_pFrame->GetLibraryWnd()->GetTree();
        HTREEITEM hItem = TVI_ROOT;
        for (const char* pszLabel : path) {
            HTREEITEM hFound = nullptr;
            for (HTREEITEM h = tree.GetChildItem(hItem); h != nullptr && hFound == nullptr;
                 h = tree.GetNextSiblingItem(h))
                if (tree.GetItemText(h) == pszLabel)
                    hFound = h;
            if (hFound == nullptr)
                return nullptr;
            hItem = hFound;
        }
        return hItem;
    }

    LRESULT DragLibraryItem(HTREEITEM hItem)
    {
        blockwright::CLibraryWnd* pLibrary = m_pFrame->GetLibraryWnd();
        NMTREEVIEW nm{};
        nm.hdr.hwndFrom = pLibrary->GetTree().GetSafeHwnd();
        nm.hdr.idFrom = 25009;
        nm.hdr.code = TVN_BEGINDRAG;
        nm.itemNew.hItem = hItem;
        return pLibrary->SendMessage(WM_NOTIFY, 25009, reinterpret_cast<LPARAM>(&nm));
    }

    // Drags raw bytes in the canvas format (as another process could).
    DROPEFFECT DragBytes(const std::string& bytes)
    {
        HGLOBAL hBlock = GlobalAlloc(GHND, bytes.size());
        std::memcpy(GlobalLock(hBlock), bytes.data(), bytes.size());
        GlobalUnlock(hBlock);
        COleDataSource source;
        source.CacheGlobalData(static_cast<CLIPFORMAT>(blockwright::GetEditorProfile()->GetCanvasDropFormat()), hBlock);
        return source.DoDragDrop(DROPEFFECT_COPY);
    }

    void EnterZoom(const char* pszText)
    {
        QWidget* window = m_pFrame->GetWidget()->window();
        window->show();
        window->activateWindow();
        (void)QTest::qWaitForWindowActive(window, 2000);
        CEdit& edit = m_pFrame->GetStatusBar()->GetZoomEdit();
        edit.SetWindowText("");
        edit.SetFocus();
        QTest::keyClicks(edit.GetWidget(), pszText);
        QTest::keyClick(edit.GetWidget(), Qt::Key_Return);
    }

    void Picture(const char* pszName)
    {
        Settle();
        const QImage image = m_pFrame->GetWidget()->window()->grab().toImage();
        EXPECT_FALSE(image.isNull());
        if (const char* pszFolder = std::getenv("BW_PICTURES"))
            image.save(QString::fromUtf8(pszFolder) + "/" + pszName + ".png");
    }

    blockwright::CActivityFrame* m_pFrame = nullptr;
    blockwright::CActivityDoc* m_pDoc = nullptr;
    blockwright::CCanvasView* m_pCanvas = nullptr;
};

} // namespace blockwrighttest
