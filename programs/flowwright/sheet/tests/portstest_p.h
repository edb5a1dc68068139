// What the tests of the general page, the ports page and the ports grid
// share: the fixture template, the library's texts, the message boxes shown
// and the stand-in console with the fixture project "Shop" (business
// objects Order: Create, Retrieve, Update; Customer: Create, Update; Note:
// no verbs).
#pragma once

#include "sheettest_p.h"

#include <flowwrightserver/cztserver.h>

#include <utils/resmodule.h>
#include <utils/ztdomdocbase.h>

#include <afx/cmodalscript.h>
#include <afx/cstring.h>

#include <testsupport/consoletest.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace flowwrighttest {

inline constexpr CResModule kSheetTestResources("FlowwrightSheetRes.dll");

// A text of the library's resources.
inline std::string SheetText(UINT nId)
{
    return kSheetTestResources.LoadString(nId).GetString();
}

// The text with its "%s" inserts put in, in order.
inline std::string SheetMessage(UINT nId, std::vector<std::string> args)
{
    std::string text = SheetText(nId);
    std::string::size_type from = 0;
    for (const std::string& arg : args) {
        const std::string::size_type at = text.find("%s", from);
        if (at == std::string::npos)
            break;
        text.replace(at, 2, arg);
        from = at + arg.size();
    }
    return text;
}

inline std::vector<std::string> BoxTexts(const CModalScript& script)
{
    std::vector<std::string> texts;
    for (const MessageBoxRequest& box : script.GetBoxes())
        texts.emplace_back(box.text.GetString());
    return texts;
}

// The fixture template: ports Source (Order: Create starts "Create", Delete
// none, Update starts "Amend") and Buyer (Customer: Create starts "Amend");
// scenarios Create and Amend; description "Orders from the shop", level
// Best, package "orders", long-lived.
inline bool LoadFixtureTemplate(flowwright::CZTTemplateDOM& dom)
{
    return dom.SetDOMDocumentFromFile(CString(FLOWWRIGHT_SHEET_FIXTURES) + "/ports.ztt", false);
}

// A test with the XML platform held and a recording host whose template
// document holds the fixture template.
class SheetPagesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(InitXML());
        m_pHost = new CRecordingHost;
        ASSERT_TRUE(LoadFixtureTemplate(m_pHost->m_dom));
    }
    void TearDown() override
    {
        delete m_pHost;
        TermXML();
    }

    CRecordingHost* m_pHost = nullptr;
    CRecordingSheet m_sheet;
};

// The same with the stand-in console and a server logged on to "Shop",
// given to the host.
class SheetPagesConsoleTest : public testsupport::ConsoleTest {
protected:
    static void SetUpTestSuite() { SetUpTestSuiteWithCallTimeout(3000); }
    void SetUp() override
    {
        ASSERT_TRUE(InitXML());
        m_pHost = new CRecordingHost;
        ASSERT_TRUE(LoadFixtureTemplate(m_pHost->m_dom));
        ASSERT_TRUE(m_server.EnsureConnected(false));
        ASSERT_TRUE(m_server.SetCurrentProjectName("Shop"));
        m_pHost->m_pServer = &m_server;
    }
    void TearDown() override
    {
        delete m_pHost;
        TermXML();
    }

    flowwright::CZTServer m_server;
    CRecordingHost* m_pHost = nullptr;
    CRecordingSheet m_sheet;
};

} // namespace flowwrighttest
