// Printing Relkeeper's instance tree through the real view, offscreen,
// against the simulated server: the print question answered with a PDF
// file, the fitting's questions answered in their boxes; the pages the
// layout gives and on each page the rows it gives (pdfinfo, pdftotext). The
// page-setup dialog through its controls, its record kept in the registry
// as 80 bytes beside the 16 bytes of column widths and read back by the
// next view.
#include "relkeeperres.h"
#include "rkviewfixture.h"
#include "simharness.h"

#include <relkeepercore/cretrievequery.h>
#include <relkeepercore/crkppagesetup.h>
#include <relkeeperview/cdlgprintpagesetup.h>
#include <relkeeperview/crkpprintinfo.h>
#include <relkeeperview/crkpview.h>

#include <srvlink/crzrelationdef.h>
#include <srvlink/crzserver.h>

#include <qvcommon/defmessagebox.h>

#include <adapterkit/boattrtype.h>
#include <adapterkit/busobjspec.h>
#include <adapterkit/busobjspecdirectory.h>
#include <adapterkit/qvversion.h>

#include <utils/resourcedll.h>

#include <afx/afxres.h>
#include <afx/cmodalscript.h>
#include <afx/commctrl.h>
#include <afx/cwnd.h>
#include <afx/winmsg.h>
#include <toolkit/sectreectrl.h>
#include <win/registry.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QPrintPreviewWidget>
#include <QTemporaryDir>

#include <testsupport/pdftools.h>

#include <IdlStubs.hh>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <numeric>
#include <string>
#include <vector>

namespace {

using namespace srvlink;
using relkeeper::CDlgPrintPageSetup;
using relkeeper::CRkpPageSetup;
using relkeeper::CRKPView;
using simharness::control;

constexpr int kInstances = 40;
constexpr int kRowsPerInstance = 8; // instance, 2 roles, 2 participants, 3 attributes

// The fitting's boxes: the button of an answer.
constexpr int kYes = qvcommon::CDefMessageBox::kFirstButtonId + 6;
constexpr int kCancel = qvcommon::CDefMessageBox::kFirstButtonId + 2;

// Long cities: the columns overflow the page.
void EnterCustomerSpec()
{
    rktest::EnterCustomerSpec("RkCust", 400);
}

using rktest::RelDef;

using testsupport::PdfPageCount;
using testsupport::PdfPageText;

// The account value of instance n: unique to its row.
std::string AccountOf(int n)
{
    char text[16];
    std::snprintf(text, sizeof text, "ACC%04d", n);
    return text;
}

class PrintTree : public rktest::ViewTest {
protected:
    void SetUp() override
    {
        ASSERT_NE(m_resources.Get(), nullptr);
        ViewTest::SetUp();
        EnterCustomerSpec();
    }
    // The server's instances with a City of nCityLength characters, the view
    // open on them with every row expanded.
    void OpenView(int nCityLength)
    {
        std::string seed;
        for (int n = 1; n <= kInstances; ++n) {
            std::string city = "City" + std::to_string(n) + "-";
            city +=
                std::string(static_cast<std::size_t>(std::max(0, nCityLength - static_cast<int>(city.size()))), 'x');
            seed +=
                std::to_string(n) + "\tCustomer\t0\t2023-12-01 09:00:00\t" +
                relkeeper::BusinessObjectValue(
                    "RkCust", {{"Id", ("C-" + std::to_string(n)).c_str()}, {"Name", "Acme"}, {"City", city.c_str()}})
                    .GetString() +
                "\n" + std::to_string(n) + "\tAccount\t0\t2023-12-02 10:00:00\t" + AccountOf(n) + "\n";
        }
        ASSERT_EQ(control()->setRelationshipInstances("CustXref", seed.c_str()), 2 * kInstances);
        ASSERT_NO_FATAL_FAILURE(ShowView(m_def));
        SECTreeCtrl& tree = m_view->GetTreeCtrl();
        for (HTREEITEM h = tree.GetRootItem(); h != nullptr; h = tree.GetNextSiblingItem(h))
            tree.ExpandCompletely(h);
    }
    void SetWidths(const std::vector<int>& widths)
    {
        for (int c = 0; c < 4; ++c)
            m_view->GetTreeCtrl().SetColumnWidth(c, widths[static_cast<std::size_t>(c)]);
    }
    std::vector<int> TreeWidths() const
    {
        std::vector<int> widths;
        for (int c = 0; c < 4; ++c)
            widths.push_back(m_view->GetTreeCtrl().GetColumnWidth(c));
        return widths;
    }

    // The row of the printout whose cell in column nCol holds strText.
    int RowOf(const std::vector<HTREEITEM>& rows, int nCol, const QString& strText) const
    {
        const SECTreeCtrl& tree = m_view->GetTreeCtrl();
        for (std::size_t r = 0; r < rows.size(); ++r) {
            const CString cell = nCol == 0 ? tree.GetItemText(rows[r]) : tree.GetItemString(rows[r], nCol);
            if (strText == cell.GetString())
                return static_cast<int>(r);
        }
        return -1;
    }

    rktest::CurrentResources m_resources;
    RelDef m_def;
};

// Each way through the fitting, printed to PDF: the boxes asked, the font
// and widths printed with, the pages the layout counts, and on each page
// exactly the instances and account values of the rows the layout puts
// there; every row printed once.
TEST_F(PrintTree, OverflowingColumnsPrintOnThePagesTheFittingGives)
{
    struct Case {
        const char* name;
        int cityLength;
        int fitSetting;        // the record's offset 4
        bool generous;         // screen widths that already fit the page
        std::vector<int> keys; // the boxes' answers, in order
        bool printed;
        bool fitted;
        bool reducedFont; // smaller than the base font
        bool fits;        // the print widths fit the page
    };
    const std::vector<Case> cases = {
        {"fitting off", 60, 0, false, {}, true, false, false, true},
        {"already fits", 4, 2, true, {}, true, false, false, true},
        {"widened and shrunk", 60, 2, false, {kYes}, true, true, false, true},
        {"a smaller font", 110, 2, false, {kYes, kYes, kYes}, true, true, true, true},
        {"never fits", 400, 2, false, {kYes, kYes, kYes}, true, true, true, false},
        {"cancelled", 60, 2, false, {kCancel}, false, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OpenView(c.cityLength);
        ASSERT_NE(m_view, nullptr);
        const std::vector<HTREEITEM> rows = m_view->GetPrintableItems();
        ASSERT_EQ(static_cast<int>(rows.size()), kInstances * kRowsPerInstance) << "every row expanded";
        CRkpPageSetup& setup = m_view->GetPageSetup();
        setup = CRkpPageSetup();
        setup.nFitColumns = c.fitSetting;
        setup.nApplyWidths = 0;
        // Screen widths: 140 each, or most of a page of at least 7 inches.
        const std::vector<int> screen =
            c.generous ? std::vector<int>{200, 100, 200, 180} : std::vector<int>{140, 140, 140, 140};
        SetWidths(screen);
        QTemporaryDir dir;
        const QString pdf = dir.filePath("tree.pdf");
        {
            CModalScript script;
            script.ChooseFile(pdf.toUtf8().constData());
            for (const int key : c.keys)
                script.NextDialog().Press(key);
            m_view->SendMessage(WM_COMMAND, MAKEWPARAM(ID_FILE_PRINT, 0), 0);
            EXPECT_EQ(static_cast<int>(script.GetDialogs().size()), static_cast<int>(c.keys.size()));
            for (const CModalScript::Record& record : script.GetDialogs())
                EXPECT_TRUE(record.scripted) << record.caption.GetString();
            EXPECT_EQ(script.GetPendingSteps(), 0);
        }
        const relkeeper::CRkpPrintInfo& info = m_view->GetPrintInfo();
        EXPECT_EQ(TreeWidths(), screen) << "the tree keeps its widths (offset 16 is 0)";
        if (!c.printed) {
            EXPECT_TRUE(!QFile::exists(pdf) || PdfPageCount(pdf) <= 1) << "nothing printed";
            if (QFile::exists(pdf)) {
                EXPECT_FALSE(PdfPageText(pdf, 1).contains("ACC0001"));
            }
            CloseView();
            continue;
        }
        ASSERT_TRUE(QFile::exists(pdf));
        // What the job was laid out with (kept after it ended).
        const relkeeper::CRkpPageLayout layout = info.layout;
        const int pageWidth = info.rectPage.Width();
        ASSERT_GT(pageWidth, 600);
        const int pages = PdfPageCount(pdf);
        EXPECT_EQ(pages, layout.nPages);
        EXPECT_GT(pages, 2) << "a tree longer than a page";
        // Every instance and account value on the page the layout gives, once.
        int seen = 0;
        for (int page = 1; page <= pages; ++page) {
            const QString text = PdfPageText(pdf, page);
            // The first page is titled by the relationship printed.
            EXPECT_EQ(text.contains("Relationship: CustXref"), page == 1) << "page " << page;
            const relkeeper::CRkpPageRows onPage =
                relkeeper::PageRows(setup, page, layout.nRowsPerPage, static_cast<int>(rows.size()));
            for (int n = 1; n <= kInstances; ++n) {
                const int instanceRow = RowOf(rows, 0, QString("[%1]").arg(n));
                const int accountRow = RowOf(rows, 2, QString::fromStdString(AccountOf(n)));
                ASSERT_GE(instanceRow, 0);
                ASSERT_GT(accountRow, instanceRow);
                const QString label = QString("[%1]").arg(n);
                const QString account = QString::fromStdString(AccountOf(n));
                const bool instanceHere = instanceRow >= onPage.nFirst && instanceRow < onPage.nEnd;
                const bool accountHere = accountRow >= onPage.nFirst && accountRow < onPage.nEnd;
                EXPECT_EQ(text.contains(label), instanceHere) << label.toStdString() << " page " << page;
                EXPECT_EQ(text.count(account), accountHere ? 1 : 0) << account.toStdString() << " page " << page;
                seen += accountHere ? 1 : 0;
            }
            EXPECT_TRUE(text.contains(QString("Page %1").arg(page)));
            EXPECT_EQ(text.contains("Relationship: CustXref"), page == 1) << "the title on page 1 only";
        }
        EXPECT_EQ(seen, kInstances);
        // How the columns were fitted.
        EXPECT_EQ(info.bFitted, c.fitted);
        EXPECT_EQ(info.nFontHeight < relkeeper::CRkpPrintInfo::kCharHeight, c.reducedFont) << info.nFontHeight;
        EXPECT_EQ(relkeeper::ColumnsFit(info.widths, pageWidth), c.fits);
        if (!c.fitted) {
            EXPECT_EQ(info.widths, screen);
        }
        if (c.reducedFont) {
            for (std::size_t col = 0; col < info.widths.size(); ++col)
                EXPECT_EQ(info.widths[col], info.required[col] + 14) << col;
        }
        if (std::string(c.name) == "never fits") {
            EXPECT_EQ(info.nFontHeight, 6) << "three reductions: 10, 8, 6";
        }
        CloseView();
    }
}

// A fitted printout offers its widths to the tree: offset 16 at 1 gives them
// without asking, and the widths the tree then has are those printed with.
TEST_F(PrintTree, TheFittedWidthsAreGivenToTheTree)
{
    OpenView(60);
    ASSERT_NE(m_view, nullptr);
    CRkpPageSetup& setup = m_view->GetPageSetup();
    setup = CRkpPageSetup();
    setup.nFitColumns = 1;
    setup.nApplyWidths = 1;
    SetWidths({140, 140, 140, 140});
    QTemporaryDir dir;
    const QString pdf = dir.filePath("tree.pdf");
    CModalScript script;
    script.ChooseFile(pdf.toUtf8().constData());
    m_view->SendMessage(WM_COMMAND, MAKEWPARAM(ID_FILE_PRINT, 0), 0);
    EXPECT_TRUE(script.GetDialogs().empty()) << "nothing asked";
    const std::vector<int> printed = m_view->GetPrintInfo().widths;
    ASSERT_EQ(printed.size(), 4u);
    EXPECT_NE(printed, (std::vector<int>{140, 140, 140, 140}));
    EXPECT_EQ(TreeWidths(), printed);
}

// A preview repaints its pages more than once: the fitting asks once for
// the whole preview, its pages are those the layout gives, and the fitted
// widths are offered once when it closes.
TEST_F(PrintTree, APreviewAsksOnceForAllItsRepaints)
{
    OpenView(60);
    ASSERT_NE(m_view, nullptr);
    CRkpPageSetup& setup = m_view->GetPageSetup();
    setup = CRkpPageSetup(); // ask at each step
    SetWidths({140, 140, 140, 140});
    int pages = -1, repainted = -1;
    CModalScript script;
    // The preview draws its pages as it shows, before its own loop runs:
    // the fitting asks first.
    script.NextDialog().Press(kYes); // fit the columns
    script.NextDialog().Do([&](CWnd& preview) {
        auto* widget = preview.GetWidget()->findChild<QPrintPreviewWidget*>();
        ASSERT_NE(widget, nullptr);
        const auto pump = [&] {
            QElapsedTimer clock;
            clock.start();
            while (widget->pageCount() == 0 && clock.elapsed() < 10000)
                QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        };
        pump();
        pages = widget->pageCount();
        widget->updatePreview(); // a repaint, as a zoom or a new orientation makes
        QCoreApplication::processEvents(QEventLoop::AllEvents, 200);
        pump();
        repainted = widget->pageCount();
    });
    script.NextDialog().Press(qvcommon::CDefMessageBox::kFirstButtonId + 7); // keep the tree's widths
    m_view->SendMessage(WM_COMMAND, MAKEWPARAM(ID_FILE_PRINT_PREVIEW, 0), 0);
    const std::vector<CModalScript::Record> dialogs = script.GetDialogs();
    ASSERT_EQ(dialogs.size(), 3u) << "the preview, one fitting question, one question about the widths";
    EXPECT_STREQ(dialogs[1].caption, "Print Preview");
    EXPECT_EQ(pages, m_view->GetPrintInfo().layout.nPages);
    EXPECT_GT(pages, 2);
    EXPECT_EQ(repainted, pages);
    EXPECT_TRUE(m_view->GetPrintInfo().bFitted);
    EXPECT_EQ(TreeWidths(), (std::vector<int>{140, 140, 140, 140})) << "No keeps the tree's widths";
}

// The record as the registry keeps it: the page-setup dialog's OK stores
// 80 bytes under "Page Setup", the column widths 16 bytes under "Tree
// Columns"; the next view reads both.
TEST_F(PrintTree, ThePageSetupRecordAndColumnWidthsRoundTripThroughTheRegistry)
{
    OpenView(4);
    ASSERT_NE(m_view, nullptr);
    m_view->GetPageSetup() = CRkpPageSetup(); // whatever an earlier view left
    {
        CModalScript script;
        script.NextDialog()
            .Check(CDlgPrintPageSetup::kHeadingsEveryPage, 0)
            .Check(CDlgPrintPageSetup::kTitleEveryPage, 1)
            .Check(CDlgPrintPageSetup::kMargins, 1)
            .SetText(CDlgPrintPageSetup::kLeft, "0.75")
            .SetText(CDlgPrintPageSetup::kBottom, "1.5")
            .Check(CDlgPrintPageSetup::kColumnLines, 1) // the grid's columns alone
            .Press(IDOK);
        m_view->SendMessage(WM_COMMAND, MAKEWPARAM(CRKPView::kCmdPageSetup, 0), 0);
    }
    CRkpPageSetup expected;
    expected.bHeadingsEveryPage = 0;
    expected.bTitleEveryPage = 1;
    expected.bPrintableArea = 0;
    expected.dLeft = 0.75;
    expected.dBottom = 1.5;
    expected.bRowLines = 0;
    EXPECT_EQ(m_view->GetPageSetup().ToBytes(), expected.ToBytes());
    SetWidths({210, 90, 330, 150});
    CloseView(); // the widths the person left are kept

    const auto readValue = [](const char* pszKey, std::vector<unsigned char>& bytes) {
        HKEY hKey = nullptr;
        const std::string key = std::string("Software\\Orrisant\\Relkeeper\\") + pszKey;
        if (RegOpenKeyExA(HKEY_CURRENT_USER, key.c_str(), 0, KEY_READ, &hKey) != ERROR_SUCCESS)
            return false;
        DWORD nType = 0, nSize = 0;
        bool ok = RegQueryValueExA(hKey, "BinDataDump", nullptr, &nType, nullptr, &nSize) == ERROR_SUCCESS &&
                  nType == REG_BINARY;
        bytes.resize(nSize);
        ok = ok && RegQueryValueExA(hKey, "BinDataDump", nullptr, &nType, bytes.data(), &nSize) == ERROR_SUCCESS;
        RegCloseKey(hKey);
        return ok;
    };
    std::vector<unsigned char> record, widths;
    ASSERT_TRUE(readValue("Page Setup", record));
    ASSERT_TRUE(readValue("Tree Columns", widths));
    const auto expectedBytes = expected.ToBytes();
    EXPECT_EQ(record, std::vector<unsigned char>(expectedBytes.begin(), expectedBytes.end()));
    relkeeper::CRkpColumnWidths columns;
    columns.widths = {210, 90, 330, 150};
    const auto columnBytes = columns.ToBytes();
    EXPECT_EQ(widths, std::vector<unsigned char>(columnBytes.begin(), columnBytes.end()));

    OpenView(4);
    ASSERT_NE(m_view, nullptr);
    EXPECT_EQ(m_view->GetPageSetup().ToBytes(), expected.ToBytes());
    EXPECT_EQ(TreeWidths(), (std::vector<int>{210, 90, 330, 150}));
}

// The dialog's states from a record and back, through its controls: the
// grid box and its two sub-boxes, margins kept while disabled, the fitting
// boxes enabled by "yes" only.
TEST(PrintPageSetupDialog, StatesFromTheRecordAndBack)
{
    rktest::CurrentResources resources;
    ASSERT_NE(resources.Get(), nullptr);
    struct Case {
        const char* name;
        CRkpPageSetup record;
        std::function<void(CModalScript::Step&)> act;
        int rowLines, columnLines;        // stored
        bool fontEnabled, marginsEnabled; // as the dialog opened
    };
    CRkpPageSetup both;
    CRkpPageSetup ask;
    ask.nFitColumns = 2;
    CRkpPageSetup yes;
    yes.nFitColumns = 1;
    yes.nReduceFont = 1;
    yes.bPrintableArea = 0;
    yes.dTop = 1.25;
    const std::vector<Case> cases = {
        {"both lines shown as the grid alone, kept", both, [](CModalScript::Step&) {}, 1, 1, false, false},
        {"the grid and both sub-boxes", both,
         [](CModalScript::Step& s) {
             s.Check(CDlgPrintPageSetup::kRowLines, 1).Check(CDlgPrintPageSetup::kColumnLines, 1);
         },
         1, 1, false, false},
        {"rows only", both, [](CModalScript::Step& s) { s.Check(CDlgPrintPageSetup::kRowLines, 1); }, 1, 0, false,
         false},
        {"no grid", both, [](CModalScript::Step& s) { s.Check(CDlgPrintPageSetup::kGrid, 0); }, 0, 0, false, false},
        {"ask: the font waits for yes", ask, [](CModalScript::Step&) {}, 1, 1, false, false},
        {"yes: the font and margins enabled", yes, [](CModalScript::Step&) {}, 1, 1, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        bool fontEnabled = false, askEnabled = true, applyEnabled = false, marginsEnabled = false;
        int gridState = -1, rowsState = -1, columnsState = -1;
        CModalScript script;
        CModalScript::Step& step = script.NextDialog().Do([&](CWnd& d) {
            fontEnabled = d.GetDlgItem(CDlgPrintPageSetup::kReduceFont)->IsWindowEnabled();
            askEnabled = d.GetDlgItem(CDlgPrintPageSetup::kAskFinal)->IsWindowEnabled();
            applyEnabled = d.GetDlgItem(CDlgPrintPageSetup::kApplyWidths)->IsWindowEnabled();
            marginsEnabled = d.GetDlgItem(CDlgPrintPageSetup::kTop)->IsWindowEnabled();
            gridState = static_cast<int>(d.IsDlgButtonChecked(CDlgPrintPageSetup::kGrid));
            rowsState = static_cast<int>(d.IsDlgButtonChecked(CDlgPrintPageSetup::kRowLines));
            columnsState = static_cast<int>(d.IsDlgButtonChecked(CDlgPrintPageSetup::kColumnLines));
        });
        c.act(step);
        step.Press(CDlgPrintPageSetup::kOkButton);
        CDlgPrintPageSetup dialog;
        dialog.SetRecord(&c.record);
        ASSERT_EQ(dialog.DoModal(), IDOK);
        EXPECT_EQ(fontEnabled, c.fontEnabled);
        EXPECT_EQ(applyEnabled, c.fontEnabled) << "the widths follow fitting as the font does";
        EXPECT_EQ(askEnabled, c.fontEnabled) << "asking needs fitting and the font both on";
        EXPECT_EQ(marginsEnabled, c.marginsEnabled);
        EXPECT_EQ(gridState, 1);
        EXPECT_EQ(rowsState, 0) << "both lines show as the grid alone";
        EXPECT_EQ(columnsState, 0);
        const std::unique_ptr<CRkpPageSetup> stored = dialog.TakeNewRecord();
        ASSERT_NE(stored, nullptr);
        EXPECT_EQ(stored->bRowLines, c.rowLines);
        EXPECT_EQ(stored->bColumnLines, c.columnLines);
        // The rest as it was, the margins too (disabled or not).
        CRkpPageSetup rest = *stored;
        rest.bRowLines = c.record.bRowLines;
        rest.bColumnLines = c.record.bColumnLines;
        EXPECT_EQ(rest.ToBytes(), c.record.ToBytes());
    }
    // Cancel makes no record.
    CModalScript script;
    script.NextDialog().Check(CDlgPrintPageSetup::kPageNumbers, 0).Press(CDlgPrintPageSetup::kCancelButton);
    CRkpPageSetup record;
    CDlgPrintPageSetup dialog;
    dialog.SetRecord(&record);
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_EQ(dialog.GetNewRecord(), nullptr);
}

} // namespace
