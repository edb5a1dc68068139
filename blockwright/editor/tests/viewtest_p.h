// The fixture of the view tests: a test host window as the main window, no
// console (the data manager reports no connection), the program and state
// folders in a temporary folder, and a helper that opens a Java view on an
// activity document in a plain frame.
#pragma once

#include "testhostwnd_p.h"

#include <blockwright/cactivitydoc.h>
#include <blockwright/cjavaview.h>
#include <blockwright/libutils.h>

#include <srvlink2/cdatamanager.h>

#include <afx/cdoctemplate.h>

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "../../res/blockwrightres.h"

namespace blockwrighttest {

class ViewTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        m_folder = std::filesystem::path(m_dir.path().toStdString());
        std::filesystem::create_directories(m_folder / "bin");
        blockwright::SetModuleFolder((m_folder / "bin").string().c_str());
        setenv("XDG_STATE_HOME", (m_folder / "state").string().c_str(), 1);
        m_previousProbe = srvlink2::CDataManager::SetConnectionProbe([] { return false; });
        m_pHost = new CTestHostWnd;
    }

    void TearDown() override
    {
        if (m_pDoc != nullptr)
            m_pDoc->OnCloseDocument();
        m_pDoc = nullptr;
        m_template.reset();
        m_pHost->DestroyWindow();
        srvlink2::CDataManager::SetConnectionProbe(m_previousProbe);
        blockwright::SetModuleFolder("");
    }

    // A Java view on a new activity document in a plain frame of its own.
    blockwright::CJavaView* OpenJavaView()
    {
        m_template =
            std::make_unique<CSingleDocTemplate>(IDR_ACTIVITY, RUNTIME_CLASS(blockwright::CActivityDoc),
                                                 RUNTIME_CLASS(CFrameWnd), RUNTIME_CLASS(blockwright::CJavaView));
        m_pDoc = dynamic_cast<blockwright::CActivityDoc*>(m_template->OpenDocumentFile(nullptr));
        if (m_pDoc == nullptr)
            return nullptr;
        POSITION pos = m_pDoc->GetFirstViewPosition();
        return dynamic_cast<blockwright::CJavaView*>(m_pDoc->GetNextView(pos));
    }

    QTemporaryDir m_dir;
    std::filesystem::path m_folder;
    CTestHostWnd* m_pHost = nullptr;
    std::unique_ptr<CSingleDocTemplate> m_template;
    blockwright::CActivityDoc* m_pDoc = nullptr;
    std::function<bool()> m_previousProbe;
};

} // namespace blockwrighttest
