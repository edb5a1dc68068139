// What the dialogs' tests share: the application, pictures of windows, the
// recording hosts, the library's texts and the stand-in console with the
// fixture projects Archive (template Returns), Bare (none) and Shop
// (Billing, Orders).
#pragma once

#include <flowwrightdialogs/cflowwrightdialogshost.h>

#include <flowwrightdiagram/cflowwrightdiagramhost.h>
#include <flowwrightmodel/czttemplatedom.h>
#include <flowwrightserver/cztserver.h>

#include <utils/resmodule.h>
#include <utils/ztdomdocbase.h>

#include <afx/cgdiobject.h>
#include <afx/cimagelist.h>
#include <afx/cmodalscript.h>
#include <afx/cstring.h>
#include <afx/cwnd.h>

#include <testsupport/consoletest.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace flowwrighttest {

// Draws the window (its top-level window) to <test folder>/<name>.png.
bool SavePicture(CWnd& wnd, const char* pszName);

inline constexpr CResModule kDialogsTestResources("FlowwrightDialogsRes.dll");

inline std::string DialogsText(UINT nId)
{
    return kDialogsTestResources.LoadString(nId).GetString();
}

// The text with its "%s" inserts put in, in order.
inline std::string DialogsMessage(UINT nId, std::vector<std::string> args)
{
    std::string text = DialogsText(nId);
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

inline std::string WindowText(CWnd& wnd, int nId)
{
    CString strText;
    wnd.GetDlgItemText(nId, strText);
    return strText.GetString();
}

// Both hosts of the dialogs: the template document, the server a test
// sets, the help windows asked for, the small images and the declarations
// stored.
class CRecordingHost : public flowwright::CFlowwrightDiagramHost, public flowwright::CFlowwrightDialogsHost {
public:
    CRecordingHost()
    {
        m_pPrevious = flowwright::SetFlowwrightDiagramHost(this);
        m_pPreviousDialogs = flowwright::SetFlowwrightDialogsHost(this);
        m_images.Create(16, 16, ILC_COLOR32, 1, 1);
        // One blue square: the project image.
        std::vector<DWORD> bits(16 * 16, 0xFF2060C0);
        CBitmap bitmap;
        if (bitmap.CreateBitmap(16, 16, 1, 32, bits.data()))
            m_images.Add(&bitmap, CLR_NONE);
    }
    ~CRecordingHost() override
    {
        flowwright::SetFlowwrightDialogsHost(m_pPreviousDialogs);
        flowwright::SetFlowwrightDiagramHost(m_pPrevious);
    }

    void ShowDiagramElement(const CString&, const CString&, const CString&) override {}
    void SetHelpWindow(CWnd* pWnd, DWORD dwContextId) override
    {
        m_helpWindows.push_back(pWnd);
        m_helpIds.push_back(dwContextId);
    }
    flowwright::CZTTemplateDOM& GetTemplateDOM() override { return m_dom; }
    flowwright::CZTServer* GetServer() override { return m_pServer; }
    void SetStatusText(const CString&) override {}

    CImageList* GetSmallImageList() override { return &m_images; }
    void SetDiagramDeclaration(const CString& strText, const CString& strPathName) override
    {
        m_declarations.push_back(std::string(strPathName.GetString()) + "|" + strText.GetString());
    }

    flowwright::CZTTemplateDOM m_dom;
    flowwright::CZTServer* m_pServer = nullptr;
    std::vector<CWnd*> m_helpWindows;
    std::vector<DWORD> m_helpIds;
    // "path|text", one per declarations text stored.
    std::vector<std::string> m_declarations;
    CImageList m_images;

private:
    flowwright::CFlowwrightDiagramHost* m_pPrevious = nullptr;
    flowwright::CFlowwrightDialogsHost* m_pPreviousDialogs = nullptr;
};

// A test with the XML platform held and a recording host.
class DialogsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(InitXML());
        m_pHost = new CRecordingHost;
    }
    void TearDown() override
    {
        delete m_pHost;
        TermXML();
    }

    CRecordingHost* m_pHost = nullptr;
};

// The same with the stand-in console and a server logged on to "Shop",
// given to the host.
class DialogsConsoleTest : public testsupport::ConsoleTest {
protected:
    static void SetUpTestSuite() { SetUpTestSuiteWithCallTimeout(3000); }
    void SetUp() override
    {
        ASSERT_TRUE(InitXML());
        m_pHost = new CRecordingHost;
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
};

} // namespace flowwrighttest
