// The document tests' fixture: one stand-in console for the suite, a
// recording host with the project "Shop" current, and a document per test.
#pragma once

#include "testhost_p.h"

#include <mapwrightdoc/cmapwrightdoc.h>

#include <testsupport/consoletest.h>

#include <afx/msgboxscript.h>

#include <memory>

namespace mapwrighttest {

class DocTest : public testsupport::ConsoleTest {
protected:
    static void SetUpTestSuite()
    {
        ConsoleTest::SetUpTestSuite();
        s_host = new CTestHost;
    }
    static void TearDownTestSuite()
    {
        delete s_host;
        s_host = nullptr;
        ConsoleTest::TearDownTestSuite();
    }
    void SetUp() override
    {
        s_host->m_lines.clear();
        s_host->m_nDialogs = 0;
        s_host->m_nDialogResult = 1;
        s_host->m_editDialog = nullptr;
        s_host->m_server.SetSysdeskProject("Shop");
        m_doc = std::make_unique<mapwright::CMapwrightDoc>();
        m_doc->m_bAutoDelete = FALSE; // the test owns it: removing the view must not close it
        m_doc->AddView(&m_view);
    }
    void TearDown() override
    {
        m_doc->RemoveView(&m_view);
        m_doc.reset();
    }

    // Opens the held XML document as a map of the project.
    void OpenAsProjectMap(mapwright::CMapwrightDoc& doc)
    {
        ASSERT_TRUE(doc.ReadModel());
        doc.m_bMapOpen = true;
        doc.m_nMapOrigin = mapwright::ORIGIN_PROJECT;
        doc.m_strProjectName = "Shop";
        doc.m_bNeedsSaveAs = false;
        doc.SetModifiedFlag(FALSE);
    }

    // A new, open map with one source "Src" (Order) and the given variables.
    void NewMap(const char* pszName)
    {
        m_doc->m_mapDocument.CreateNew(pszName);
        OpenAsProjectMap(*m_doc);
    }

    static inline CTestHost* s_host = nullptr;
    std::unique_ptr<mapwright::CMapwrightDoc> m_doc;
    CRecordingView m_view;
    CMessageBoxScript m_boxes;
};

} // namespace mapwrighttest
