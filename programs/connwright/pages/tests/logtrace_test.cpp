// The Trace/Log Files page on the fixture connector: the size corrections
// per unit, the archive count, the checks before a save with the question
// about one file for log and trace, and the picture of the page.
#include "pagestest_p.h"

#include <connwrightpages/clogtraceview.h>

#include "connwrightpagesres.h"

#include <afx/commctrl.h>

namespace {

using namespace connwrightpagestest;
using connwright::CLogTraceView;
using connwright::EConnectorPage;

// Drives the page by setting control states and sending the notices a user's action would cause,
// then compares the fields with the connector's settings. The text and notice helpers are static
// and take the page as a plain window; the document, connector, host lines and message boxes come
// from the base fixture.
class LogTraceTest : public PagesTest {
protected:
    CLogTraceView* Page() { return AddPage<CLogTraceView>(EConnectorPage::LogTrace); }
    static CString Field(CWnd& page, int nId)
    {
        CString strText;
        page.GetDlgItemText(nId, strText);
        return strText;
    }
    // A control's notice as the control sends it: with its own handle (a
    // command without one is a menu's or an accelerator's).
    static void Notify(CWnd& page, int nId, UINT nCode)
    {
        page.SendMessage(WM_COMMAND, MAKEWPARAM(nId, nCode),
                         reinterpret_cast<LPARAM>(page.GetDlgItem(nId)->GetSafeHwnd()));
    }
    // Types into an edit control of the page: its text and the update notice.
    static void Type(CWnd& page, int nId, const char* pszText)
    {
        // The text must be in place before the notice, since the page's handler works on what the
        // field holds at that moment.
        page.SetDlgItemText(nId, pszText);
        Notify(page, nId, EN_UPDATE);
    }
    static void Click(CWnd& page, int nId, bool bChecked)
    {
        // CheckDlgButton only changes the mark and sends no click notice, so the notice follows by
        // hand; without it the page would not react.
        page.CheckDlgButton(nId, bChecked ? BST_CHECKED : BST_UNCHECKED);
        page.SendMessage(WM_COMMAND, MAKEWPARAM(nId, BN_CLICKED), 0);
    }
    // Both halves to files of these names, sized.
    void ToFiles(CLogTraceView& page, const char* pszLog, const char* pszTrace)
    {
        // The two sizes differ on purpose of the checks: a later 5 or 7 in the trace settings
        // tells whether they were taken from the log or kept.
        page.SetDlgItemText(IDC_LOG_FILE, pszLog);
        page.SetDlgItemText(IDC_TRACE_FILE, pszTrace);
        Click(page, IDC_LOG_TO_FILE, true);
        Click(page, IDC_TRACE_TO_FILE, true);
        Type(page, IDC_LOG_SIZE, "5");
        Type(page, IDC_TRACE_SIZE, "7");
    }
};

TEST_F(LogTraceTest, SizeTextsAreCorrectedByUnit)
{
    struct Case {
        int nUnit;
        const char* pszTyped;
        const char* pszShown;
        int nBeeps;
    };
    // The limit depends on the unit: "2000" becomes 512 in unit 0 but 1023 in unit 1, both without
    // a beep. Five digits give 1023 and one beep in units 0 and 2 alike. Zero and negative numbers
    // become 1, 700 passes unchanged, and an empty field stays empty.
    const Case cases[] = {
        {0, "2000", "512", 0}, {1, "2000", "1023", 0}, {0, "12345", "1023", 1}, {2, "12345", "1023", 1},
        {1, "0", "1", 0},      {3, "-5", "1", 0},      {0, "700", "700", 0},    {1, "", "", 0},
    };
    CLogTraceView* pPage = Page();
    ASSERT_NE(pPage, nullptr);
    Click(*pPage, IDC_LOG_TO_FILE, true);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.nUnit) + " " + c.pszTyped);
        // Selecting from code sends no CBN_SELCHANGE, so the reset of the size on a unit change
        // does not mix into the case.
        pPage->m_logUnit.SetCurSel(c.nUnit);
        // The counter outlives each case and each test, so it starts from 0 here.
        connwright::PageBeepCount() = 0;
        Type(*pPage, IDC_LOG_SIZE, c.pszTyped);
        EXPECT_STREQ(Field(*pPage, IDC_LOG_SIZE), c.pszShown);
        EXPECT_EQ(connwright::PageBeepCount(), c.nBeeps);
    }
}

TEST_F(LogTraceTest, UnitChangesResetTheSizeAndTheSpinRollsOverTheUnit)
{
    CLogTraceView* pPage = Page();
    ASSERT_NE(pPage, nullptr);
    Click(*pPage, IDC_LOG_TO_FILE, true);
    // The selection and its notice together act as the user's choice; the notice is what makes the
    // page reset the size.
    auto choose = [&](int nUnit) {
        pPage->m_logUnit.SetCurSel(nUnit);
        Notify(*pPage, IDC_LOG_UNIT, CBN_SELCHANGE);
    };
    choose(0);
    EXPECT_STREQ(Field(*pPage, IDC_LOG_SIZE), "512");
    choose(2);
    EXPECT_STREQ(Field(*pPage, IDC_LOG_SIZE), "1");
    // The chosen unit is in the connector's settings at once, with no save in between.
    EXPECT_STREQ(m_pConnector->GetLogging()->sizeUnit, "MB");
    int nLower = 0, nUpper = 0;
    pPage->m_logSizeSpin.GetRange32(nLower, nUpper);
    EXPECT_EQ(nLower, 1);
    EXPECT_EQ(nUpper, CLogTraceView::kMaxSize);

    // Up past 1023 moves to the next unit (the size text stays); down
    // below 1 to the previous one; the fourth unit has no next.
    auto spin = [&](int nPos, int nDelta) {
        // Builds the notice a spin control sends before it moves: iPos is the current position and
        // iDelta the change asked for. The result is the unit selected afterwards.
        NMUPDOWN change{};
        change.hdr.hwndFrom = pPage->m_logSizeSpin.GetSafeHwnd();
        change.hdr.idFrom = IDC_LOG_SIZE_SPIN;
        change.hdr.code = UDN_DELTAPOS;
        change.iPos = nPos;
        change.iDelta = nDelta;
        pPage->SendMessage(WM_NOTIFY, IDC_LOG_SIZE_SPIN, reinterpret_cast<LPARAM>(&change));
        return pPage->m_logUnit.GetCurSel();
    };
    choose(0);
    pPage->SetDlgItemText(IDC_LOG_SIZE, "1023");
    // 1023 + 1 passes the upper end, so unit 0 becomes 1 while the text keeps 1023. Then 1 - 1
    // falls below 1 and leads back to unit 0, where a second step down finds no lower unit and
    // stays.
    EXPECT_EQ(spin(1023, 1), 1);
    EXPECT_STREQ(Field(*pPage, IDC_LOG_SIZE), "1023");
    EXPECT_EQ(spin(1, -1), 0);
    EXPECT_EQ(spin(1, -1), 0);
    choose(3);
    EXPECT_EQ(spin(1023, 1), 3);
}

TEST_F(LogTraceTest, SizesTakeMinusZero)
{
    CLogTraceView* pPage = Page();
    ASSERT_NE(pPage, nullptr);
    Click(*pPage, IDC_LOG_TO_FILE, true);
    // A sign before zero must neither fail the data exchange nor raise a message box; the stored
    // size is plain 0.
    pPage->SetDlgItemText(IDC_LOG_SIZE, "-0");
    EXPECT_TRUE(pPage->UpdateData(TRUE));
    EXPECT_EQ(m_pConnector->GetLogging()->maxSize, 0);
    EXPECT_EQ(m_boxes.GetCount(), 0);
}

TEST_F(LogTraceTest, ArchiveCountKeepsTwoDigitsAndTheUnitListHoldsTheStoredUnit)
{
    CLogTraceView* pPage = Page();
    ASSERT_NE(pPage, nullptr);
    EXPECT_EQ(pPage->m_logUnit.GetCount(), 4);
    CString strUnit;
    // Reads the text of the selected entry, which shows that the stored unit was found in the list
    // and not merely added to it.
    pPage->m_traceUnit.GetLBText(pPage->m_traceUnit.GetCurSel(), strUnit);
    EXPECT_STREQ(strUnit, "Bytes");
    Click(*pPage, IDC_TRACE_TO_FILE, true);
    // Cleared after the click, so that the flag checked below can only come from typing the
    // archive count.
    m_pDoc->SetModifiedFlag(FALSE);
    Type(*pPage, IDC_TRACE_ARCHIVES, "123");
    EXPECT_STREQ(Field(*pPage, IDC_TRACE_ARCHIVES), "12");
    EXPECT_TRUE(m_pDoc->IsModified());
}

TEST_F(LogTraceTest, FileDestinationEnablesItsHalf)
{
    CLogTraceView* pPage = Page();
    ASSERT_NE(pPage, nullptr);
    // The name field starts disabled because the fixture's log does not go to a file.
    EXPECT_FALSE(pPage->GetDlgItem(IDC_LOG_FILE)->IsWindowEnabled());
    Click(*pPage, IDC_LOG_TO_FILE, true);
    EXPECT_TRUE(pPage->GetDlgItem(IDC_LOG_FILE)->IsWindowEnabled());
    EXPECT_TRUE(pPage->GetDlgItem(IDC_LOG_SIZE)->IsWindowEnabled());
    // The halves are independent: ticking the log's file destination leaves the trace's fields
    // disabled.
    EXPECT_FALSE(pPage->GetDlgItem(IDC_TRACE_FILE)->IsWindowEnabled());
    // Unlimited takes away only the size; the file still needs its name, so that field stays
    // enabled.
    Click(*pPage, IDC_LOG_UNLIMITED, true);
    EXPECT_FALSE(pPage->GetDlgItem(IDC_LOG_SIZE)->IsWindowEnabled());
    EXPECT_TRUE(pPage->GetDlgItem(IDC_LOG_FILE)->IsWindowEnabled());
    EXPECT_EQ(m_pConnector->GetLogging()->toFile, 1);
    EXPECT_EQ(m_pConnector->GetLogging()->unlimited, 1);
    EXPECT_TRUE(SavePicture(*pPage, "connwright-page-logtrace"));
}

TEST_F(LogTraceTest, MissingSizeAndNameAreAllReported)
{
    CLogTraceView* pPage = Page();
    ASSERT_NE(pPage, nullptr);
    Click(*pPage, IDC_LOG_TO_FILE, true);
    pPage->SetDlgItemText(IDC_LOG_FILE, "");
    pPage->SetDlgItemText(IDC_LOG_SIZE, "0");
    // Emptied so that the comparison below covers the lines of this check alone.
    m_host.m_lines.clear();
    EXPECT_FALSE(pPage->ValidatePage(m_pDoc));
    // The whole list is compared: the heading first, then the size, then the name. A check that
    // stopped at the first problem would lack the last line.
    EXPECT_EQ(m_host.m_lines, (std::vector<std::string>{Text(IDS_LOG_TRACE_CHECK), Text(IDS_LOG_SIZE_MISSING),
                                                        Text(IDS_LOG_FILE_MISSING)}));
}

TEST_F(LogTraceTest, OneFileForLogAndTraceAsksFirst)
{
    struct Case {
        const char* pszLog;
        const char* pszTrace;
        int nAnswer; // 0: no question expected
        bool bValid;
        const char* pszLine; // the last results line, or null for the heading only
    };
    // Names are compared without case, so "conn.log" and "CONN.LOG" raise the question. STDOUT for
    // both does not, and a name with "|" is refused without asking.
    const Case cases[] = {
        {"conn.log", "CONN.LOG", IDYES, true, nullptr},
        {"conn.log", "conn.log", IDNO, false, "Log file name and Trace file name are same."},
        {"STDOUT", "STDOUT", 0, true, nullptr},
        {"conn.log", "conn|trace.trc", 0, false,
         "Log file name and Trace file name can contain only valid file name characters."},
        {"conn.log", "conn.trc", 0, true, nullptr},
    };
    CLogTraceView* pPage = Page();
    ASSERT_NE(pPage, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.pszLog) + " " + c.pszTrace);
        ToFiles(*pPage, c.pszLog, c.pszTrace);
        // Boxes add up over the cases on one page, so each case compares with the count before it.
        const int nBoxes = m_boxes.GetCount();
        // The answer has to be waiting before ValidatePage runs, because the box opens inside that
        // call.
        if (c.nAnswer != 0)
            m_boxes.Answer(c.nAnswer);
        m_host.m_lines.clear();
        EXPECT_EQ(pPage->ValidatePage(m_pDoc), c.bValid);
        if (c.nAnswer != 0) {
            ASSERT_EQ(m_boxes.GetCount(), nBoxes + 1);
            const MessageBoxRequest box = m_boxes.GetBoxes().back();
            EXPECT_STREQ(box.text, "Log file name and Trace file name are the same. Log file settings will be used "
                                   "for trace file. Would you like to continue?");
            EXPECT_EQ(box.type, static_cast<UINT>(MB_YESNO | MB_ICONQUESTION));
        } else {
            EXPECT_EQ(m_boxes.GetCount(), nBoxes);
        }
        ASSERT_FALSE(m_host.m_lines.empty());
        // A valid pair adds nothing after the heading, so the heading is then the last line.
        EXPECT_EQ(m_host.m_lines.back(), c.pszLine != nullptr ? std::string(c.pszLine) : Text(IDS_LOG_TRACE_CHECK));
        // ToFiles typed 7 for the trace; after a yes both the stored size and the field show the
        // log's 5.
        if (c.nAnswer == IDYES) {
            // The trace takes the log's size settings and shows them.
            EXPECT_EQ(m_pConnector->GetTracing()->maxSize, 5);
            EXPECT_STREQ(Field(*pPage, IDC_TRACE_SIZE), "5");
        }
    }
}

TEST_F(LogTraceTest, SaveStoresTheSettingsIntoTheFile)
{
    CLogTraceView* pPage = Page();
    ASSERT_NE(pPage, nullptr);
    ToFiles(*pPage, "conn.log", "conn.trc");
    m_pDoc->SetFilePath(TempPath("pages.cfg"));
    // The messaging settings of the fixture lack their port: the resource
    // page is absent here and the log page alone is asked.
    EXPECT_TRUE(pPage->OnFileSave());
    // Searched for rather than compared as a whole, since the save may report other lines too.
    EXPECT_NE(std::find(m_host.m_lines.begin(), m_host.m_lines.end(), Text(IDS_LOG_TRACE_STORED)),
              m_host.m_lines.end());
    // A second connector reads the file back, so the values checked come from the disk and not
    // from the page's own connector.
    auto* pReread = new TestConnector("Reread", "", CRZConnectorXML::HBX_BROKER, 0);
    CString strPath = TempPath("pages.cfg");
    ASSERT_TRUE(pReread->LoadConnectorXML(strPath));
    EXPECT_STREQ(pReread->GetLogging()->fileName, "conn.log");
    EXPECT_STREQ(pReread->GetTracing()->fileName, "conn.trc");
    // With different names the trace keeps its own 7 instead of the log's 5.
    EXPECT_EQ(pReread->GetTracing()->maxSize, 7);
    delete pReread;
}

} // namespace
