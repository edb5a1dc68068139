// A grid view printed onto a PDF file (the print question answered by the
// modal script): landscape when asked, the header line, the header row on
// every page and the rows spread over the pages.
#include <gridkit/cgridwnd.h>

#include <afx/cmodalscript.h>

#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

QString PdfTool(const char* pszTool, const QString& pdf)
{
    QProcess tool;
    // pdftotext writes to standard output when named "-"; pdfinfo always does.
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

} // namespace
