// The fixture of the tests that need the console: the stand-in console
// (testsupport/consoletest.h, a java process on 127.0.0.1) with the fixture
// projects, this process's VM connected to it, and our block template file
// and its images installed where the console reports them.
#pragma once

#include <srvlink2/cdatamanager.h>

#include <testsupport/consoletest.h>

#include <afx/cmapstringtoob.h>

#include <blockwright/cfuncblocks.h>

#include <gtest/gtest.h>

#include <functional>

namespace blockwrighttest {

namespace fs = std::filesystem;

class BlockLibraryTest : public testsupport::ConsoleTest {
protected:
    void SetUp() override
    {
        ASSERT_NE(s_console, nullptr);
        // Our block template file and its images, installed where the console reports them.
        fs::remove_all(s_root / "activities");
        fs::remove_all(s_root / "plugins");
        fs::create_directories(s_root / "activities");
        fs::copy(fs::path(BLOCKWRIGHT_DATA) / "client_template.xml", TemplatePath());
        fs::copy(fs::path(BLOCKWRIGHT_DATA) / "plugins", s_root / "plugins");
        m_previousProbe = srvlink2::CDataManager::SetConnectionProbe(nullptr);
    }

    void TearDown() override { srvlink2::CDataManager::SetConnectionProbe(m_previousProbe); }

    static fs::path TemplatePath() { return s_root / "activities" / "client_template.xml"; }

    static blockwright::CFuncBlock* Block(blockwright::CFuncBlocks& blocks, const char* name)
    {
        CObject* pBlock = nullptr;
        return blocks.GetBlocks()->Lookup(name, pBlock) ? static_cast<blockwright::CFuncBlock*>(pBlock) : nullptr;
    }

    std::function<bool()> m_previousProbe;
};

} // namespace blockwrighttest
