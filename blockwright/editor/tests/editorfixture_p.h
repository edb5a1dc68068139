// The fixture of the editor's tests: the stand-in console with the shipped
// block template installed (the model's block library fixture), the
// program folder and the per-user state folder pointed at a temporary
// folder of the test's own, a test host window, and scripted message boxes.
#pragma once

#include "../../tests/blocklibraryfixture_p.h"
#include "testhostwnd_p.h"

#include <blockwright/cacteditorsession.h>
#include <blockwright/libutils.h>

#include <afx/msgboxscript.h>

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

namespace blockwrighttest {

inline std::string ReadFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

class EditorTest : public BlockLibraryTest {
protected:
    void SetUp() override
    {
        BlockLibraryTest::SetUp();
        ASSERT_TRUE(m_dir.isValid());
        m_folder = std::filesystem::path(m_dir.path().toStdString());
        std::filesystem::create_directories(m_folder / "bin");
        blockwright::SetModuleFolder((m_folder / "bin").string().c_str());
        setenv("XDG_STATE_HOME", (m_folder / "state").string().c_str(), 1);
        m_pHost = new CTestHostWnd;
        m_pBoxes = std::make_unique<CMessageBoxScript>();
    }

    void TearDown() override
    {
        blockwright::CActEditorSession::ExitSession();
        m_pBoxes.reset();
        m_pHost->DestroyWindow();
        blockwright::SetModuleFolder("");
        BlockLibraryTest::TearDown();
    }

    std::filesystem::path SettingsPath() const { return m_folder / "bin" / "Data" / "ActEditorSettings.xml"; }

    // The code-unit XML of a fixture of the model's tests.
    static CString CodeUnit(const char* pszName)
    {
        return ReadFile(std::filesystem::path(SRVLINK2_TEST_FIXTURES) / "codeunits" / pszName).c_str();
    }

    // Opens graphical content in a window of its own, sent to the test host.
    bool OpenXml(const CString& strName, const CString& strXml, bool bGenerated = true)
    {
        return blockwright::CActEditorSession::OpenXmlFragment(strXml, blockwright::DISPLAY_DESIGN, true, 5, false,
                                                               m_pHost, "Label " + strName, "", strName, bGenerated);
    }

    bool OpenJava(const CString& strName, const CString& strJava, bool bGenerated = false)
    {
        return blockwright::CActEditorSession::OpenJavaFragment(strJava, bGenerated, blockwright::DISPLAY_DESIGN, true,
                                                                5, false, m_pHost, "Label " + strName, "", strName);
    }

    std::vector<std::string> BoxTexts() const
    {
        std::vector<std::string> texts;
        for (const MessageBoxRequest& box : m_pBoxes->GetBoxes())
            texts.emplace_back(box.text.GetString());
        return texts;
    }

    QTemporaryDir m_dir;
    std::filesystem::path m_folder;
    CTestHostWnd* m_pHost = nullptr;
    std::unique_ptr<CMessageBoxScript> m_pBoxes;
};

} // namespace blockwrighttest
