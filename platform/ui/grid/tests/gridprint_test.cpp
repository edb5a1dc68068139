// A grid view printed onto a PDF file (the print question answered by the
// modal script): landscape when asked, the header line, the header row on
// every page and the rows spread over the pages. A grid window printed by
// the view that holds it: the header line's page token and its font.
#include <gridkit/cgridwnd.h>

#include <afx/cmodalscript.h>
#include <afx/cprintinfo.h>

#include <QDir>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

QString PdfTool(const char* pszTool, const QString& pdf)
{
    QProcess tool;
    // pdftotext writes to standard output when named "-"; pdfinfo and
    // pdffonts always do.
    tool.start(pszTool, QString(pszTool) == "pdftotext" ? QStringList{pdf, "-"} : QStringList{pdf});
    if (!tool.waitForFinished(10000))
        return {};
    return QString::fromUtf8(tool.readAllStandardOutput());
}

TEST(GridPrint, APrintedGridViewHasItsRowsOnLandscapePages)
{
    CWnd parent;
    ASSERT_TRUE(parent.CreateEx(0, nullptr, "grid", WS_OVERLAPPEDWINDOW, 0, 0, 600, 300, nullptr, nullptr));
    auto* pView = new CGridView; // deletes itself with its window
    ASSERT_TRUE(pView->Create(nullptr, "grid", WS_CHILD | WS_VISIBLE, CRect(0, 0, 600, 300), &parent, 100, nullptr));
    pView->OnInitialUpdate();
    pView->SetRowCount(120);
    pView->SetColCount(2);
    pView->SetValueRange(CGridRange(0, 1), "Name");
    pView->SetValueRange(CGridRange(0, 2), "Value");
    for (ROWCOL r = 1; r <= 120; ++r) {
        CString strName;
        strName.Format("row %u", r);
        pView->SetValueRange(CGridRange(r, 1), strName);
    }
    pView->SetPrintLandscape(TRUE);
    pView->SetPrintHeaderText("The header line");

    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString pdf = dir.filePath("grid.pdf");
    CModalScript script;
    script.ChooseFile(pdf.toUtf8().constData());
    pView->OnFilePrint();

    const QString info = PdfTool("pdfinfo", pdf);
    const QRegularExpression pagesLine("Pages:\\s+(\\d+)");
    const int nPages = pagesLine.match(info).captured(1).toInt();
    EXPECT_GE(nPages, 2) << info.toStdString();
    const QRegularExpression sizeLine("Page size:\\s+([\\d.]+) x ([\\d.]+)");
    const QRegularExpressionMatch size = sizeLine.match(info);
    ASSERT_TRUE(size.hasMatch()) << info.toStdString();
    EXPECT_GT(size.captured(1).toDouble(), size.captured(2).toDouble()); // landscape
    const QString text = PdfTool("pdftotext", pdf);
    EXPECT_EQ(text.count("The header line"), nPages);
    EXPECT_EQ(text.count("Value"), nPages); // the header row on every page
    EXPECT_TRUE(text.contains("row 1\n") || text.contains("row 1 "));
    EXPECT_TRUE(text.contains("row 120"));
    parent.DestroyWindow();
}

TEST(GridPrint, HeaderTokensExpandToThePageNumberAndADollar)
{
    struct Case {
        const char* pszText;
        UINT nPage;
        const char* pszExpected;
    };
    const Case cases[] = {
        {"Orders $F", 3, "Orders 3"},  {"$F/$F", 12, "12/12"},
        {"cost $$F", 1, "cost $F"},  // "$$" is a dollar, the F stays a letter
        {"a $ b $x", 2, "a $ b $x"}, // other dollars stand as they are
        {"ends in $", 2, "ends in $"}, {"", 1, ""},
    };
    CGridCore grid;
    for (const Case& c : cases) {
        grid.SetPrintHeaderText(c.pszText);
        EXPECT_STREQ(grid.FormatPrintHeader(c.nPage).GetString(), c.pszExpected) << c.pszText;
    }
}

// A view that holds a grid window and prints through it, as a form page
// with a grid does.
class CGridHolderView : public CView {
public:
    void OnDraw(CDC*) override {}
    void OnPrepareDC(CDC* pDC, CPrintInfo* pInfo) override
    {
        if (pInfo == nullptr)
            CView::OnPrepareDC(pDC, pInfo);
        else
            m_grid.OnGridPrepareDC(pDC, pInfo);
    }
    void OnBeginPrinting(CDC* pDC, CPrintInfo* pInfo) override
    {
        m_grid.OnGridBeginPrinting(pDC, pInfo);
        m_bPrintingSeen = m_grid.IsPrinting();
    }
    void OnPrint(CDC* pDC, CPrintInfo* pInfo) override { m_grid.OnGridPrint(pDC, pInfo); }
    void OnEndPrinting(CDC* pDC, CPrintInfo* pInfo) override { m_grid.OnGridEndPrinting(pDC, pInfo); }

    CGridWnd m_grid;
    bool m_bPrintingSeen = false;
};

TEST(GridPrint, AGridWindowPrintsThroughItsViewWithPageNumbersInABoldHeader)
{
    CWnd parent;
    ASSERT_TRUE(parent.CreateEx(0, nullptr, "grid", WS_OVERLAPPEDWINDOW, 0, 0, 600, 300, nullptr, nullptr));
    auto* pView = new CGridHolderView; // deletes itself with its window
    ASSERT_TRUE(pView->Create(nullptr, "page", WS_CHILD | WS_VISIBLE, CRect(0, 0, 600, 300), &parent, 100, nullptr));
    CGridWnd& grid = pView->m_grid;
    ASSERT_TRUE(grid.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 600, 300), pView, 101));
    grid.SetRowCount(90);
    grid.SetColCount(3);
    grid.SetValueRange(CGridRange(0, 1), "Property");
    grid.SetValueRange(CGridRange(0, 2), "Setting");
    grid.HideCols(3, 3);
    for (ROWCOL r = 1; r <= 90; ++r) {
        CString strName;
        strName.Format("item %u", r);
        grid.SetValueRange(CGridRange(r, 1), strName);
        grid.SetValueRange(CGridRange(r, 3), "hidden text");
    }
    grid.SetPrintHeaderText("Orders $F");
    grid.SetPrintHeaderFont(CGridFont().SetSize(11).SetBold(TRUE));
    EXPECT_FALSE(grid.IsPrinting());

    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString pdf = dir.filePath("page.pdf");
    CModalScript script;
    script.ChooseFile(pdf.toUtf8().constData());
    pView->OnFilePrint();
    EXPECT_TRUE(pView->m_bPrintingSeen);
    EXPECT_FALSE(grid.IsPrinting()); // the end of printing reached the grid

    const QString info = PdfTool("pdfinfo", pdf);
    const int nPages = QRegularExpression("Pages:\\s+(\\d+)").match(info).captured(1).toInt();
    ASSERT_GE(nPages, 2) << info.toStdString();
    const QRegularExpressionMatch size = QRegularExpression("Page size:\\s+([\\d.]+) x ([\\d.]+)").match(info);
    ASSERT_TRUE(size.hasMatch()) << info.toStdString();
    EXPECT_LT(size.captured(1).toDouble(), size.captured(2).toDouble()); // portrait
    const QString text = PdfTool("pdftotext", pdf);
    // Each page's header line carries its own number, pages split by form feeds.
    const QStringList pages = text.split('\f', Qt::SkipEmptyParts);
    ASSERT_GE(pages.size(), nPages) << text.toStdString();
    for (int i = 0; i < nPages; ++i) {
        EXPECT_TRUE(pages[i].contains(QString("Orders %1").arg(i + 1))) << pages[i].toStdString();
        EXPECT_TRUE(pages[i].contains("Setting")) << "the header row on page " << i + 1;
    }
    EXPECT_FALSE(text.contains("$F"));
    EXPECT_FALSE(text.contains("hidden text"));
    EXPECT_TRUE(text.contains("item 90"));
    // The header line's font is the bold one; the cells' is not.
    const QString fonts = PdfTool("pdffonts", pdf);
    EXPECT_TRUE(fonts.contains("Bold")) << fonts.toStdString();
    parent.DestroyWindow();
}

// A grid window printed by itself: the print question first (answered by
// the script with a PDF file, as the print dialog's PDF choice is), then
// every row on landscape pages under the job's name; a cancelled question
// prints nothing.
TEST(GridPrint, AGridWindowPrintsEveryRowAfterThePrintQuestion)
{
    CWnd parent;
    ASSERT_TRUE(parent.CreateEx(0, nullptr, "grid", WS_OVERLAPPEDWINDOW, 0, 0, 600, 300, nullptr, nullptr));
    CGridWnd grid;
    ASSERT_TRUE(grid.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 600, 300), &parent, 101));
    constexpr ROWCOL kRows = 75;
    grid.SetRowCount(kRows);
    grid.SetColCount(2);
    grid.SetValueRange(CGridRange(0, 1), "Event");
    grid.SetValueRange(CGridRange(0, 2), "Message");
    for (ROWCOL r = 1; r <= kRows; ++r) {
        CString strName;
        strName.Format("order-%u", r);
        grid.SetValueRange(CGridRange(r, 1), strName);
        grid.SetValueRange(CGridRange(r, 2), "failed");
    }

    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    {
        CModalScript script;
        script.ChooseFile("");
        EXPECT_FALSE(grid.PrintGrid("Failed events", TRUE));
    }
    EXPECT_TRUE(QDir(dir.path()).isEmpty()) << "nothing printed";

    const QString pdf = dir.filePath("events.pdf");
    {
        CModalScript script;
        script.ChooseFile(pdf.toUtf8().constData());
        EXPECT_TRUE(grid.PrintGrid("Failed events", TRUE));
    }
    EXPECT_FALSE(grid.IsPrinting());
    const QString info = PdfTool("pdfinfo", pdf);
    const int nPages = QRegularExpression("Pages:\\s+(\\d+)").match(info).captured(1).toInt();
    EXPECT_GE(nPages, 2) << info.toStdString();
    EXPECT_TRUE(info.contains(QRegularExpression("Title:\\s+Failed events"))) << info.toStdString();
    const QRegularExpressionMatch size = QRegularExpression("Page size:\\s+([\\d.]+) x ([\\d.]+)").match(info);
    ASSERT_TRUE(size.hasMatch()) << info.toStdString();
    EXPECT_GT(size.captured(1).toDouble(), size.captured(2).toDouble()); // landscape
    const QString text = PdfTool("pdftotext", pdf);
    for (ROWCOL r = 1; r <= kRows; ++r)
        EXPECT_TRUE(text.contains(QRegularExpression(QString("\\border-%1\\b").arg(r)))) << "row " << r;
    EXPECT_EQ(text.count("Message"), nPages) << "the header row on every page";
    parent.DestroyWindow();
}

} // namespace
