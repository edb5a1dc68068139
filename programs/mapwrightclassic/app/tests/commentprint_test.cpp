// The comment pane printed into a PDF file (the print question answered by
// the modal script), read back with poppler's pdftotext: every word of the
// text on the pages, each inside half an inch of margin on every side, a
// line longer than the margins' width wrapped onto several lines, and more
// lines than a page holds going on to the next page.
#include <mapwrightclassicapp/ctextviews.h>

#include <suiteapp/csuiteapp.h>

#include <afx/cdocument.h>
#include <afx/cdoctemplate.h>
#include <afx/cframewnd.h>
#include <afx/cmodalscript.h>

#include <QRegularExpression>
#include <QTemporaryDir>

#include <testsupport/pdftools.h>

#include <gtest/gtest.h>

#include <set>
#include <vector>

using namespace mapwrightclassic;

namespace {

class CCommentDoc : public CDocument {
    DECLARE_DYNCREATE(CCommentDoc)
};
IMPLEMENT_DYNCREATE(CCommentDoc, CDocument)

struct Word {
    QString text;
    double xMin, yMin, xMax, yMax;
    int page;
};

// The words of the PDF with their boxes (in points) and the page size.
std::vector<Word> Words(const QString& pdf, double& width, double& height)
{
    const QString html = testsupport::ToolOutput("pdftotext", {"-bbox", pdf, "-"});
    // Built from pieces: the tags' quotes and brackets as plain text.
    const QString number = QStringLiteral("\"([0-9.]+)\"");
    const QRegularExpression pageTag(QStringLiteral("<page width=") + number + QStringLiteral(" height=") + number);
    const QRegularExpression wordTag(QStringLiteral("<word xMin=") + number + QStringLiteral(" yMin=") + number +
                                     QStringLiteral(" xMax=") + number + QStringLiteral(" yMax=") + number +
                                     QStringLiteral(">([^<]*)</word>"));
    std::vector<Word> words;
    int nPage = 0;
    for (const QString& line : html.split('\n')) {
        if (const QRegularExpressionMatch m = pageTag.match(line); m.hasMatch()) {
            width = m.captured(1).toDouble();
            height = m.captured(2).toDouble();
            ++nPage;
        } else if (const QRegularExpressionMatch w = wordTag.match(line); w.hasMatch()) {
            words.push_back({w.captured(5), w.captured(1).toDouble(), w.captured(2).toDouble(),
                             w.captured(3).toDouble(), w.captured(4).toDouble(), nPage});
        }
    }
    return words;
}

} // namespace

TEST(CommentPrint, TheTextStaysInsideHalfAnInchOfMarginAndLongLinesWrap)
{
    ASSERT_TRUE(suite::CSuiteApp::LoadResourceLibrary("MapwrightclassicRes.dll"));
    CSingleDocTemplate docTemplate(128, RUNTIME_CLASS(CCommentDoc), RUNTIME_CLASS(CFrameWnd),
                                   RUNTIME_CLASS(CVwComment));
    CDocument* pDoc = docTemplate.OpenDocumentFile(nullptr);
    ASSERT_NE(pDoc, nullptr);
    POSITION pos = pDoc->GetFirstViewPosition();
    auto* pView = dynamic_cast<CVwComment*>(pDoc->GetNextView(pos));
    ASSERT_NE(pView, nullptr);
    // One line of 150 words, then 120 short lines: more than a page.
    CString text;
    for (int i = 0; i < 150; ++i) {
        CString word;
        word.Format("long%d ", i);
        text += word;
    }
    text += "\r\n";
    for (int i = 0; i < 120; ++i) {
        CString line;
        line.Format("short%d\r\n", i);
        text += line;
    }
    pView->SetWindowText(text);
    QTemporaryDir dir;
    const QString pdf = dir.filePath("comment.pdf");
    {
        CModalScript script;
        script.ChooseFile(pdf.toUtf8().constData());
        pView->OnFilePrint();
    }
    double width = 0, height = 0;
    const std::vector<Word> words = Words(pdf, width, height);
    ASSERT_EQ(words.size(), 270u) << "every word printed";
    ASSERT_GT(width, 0.0);
    constexpr double kMargin = 36.0; // half an inch in points
    constexpr double kSlack = 0.5;   // the text's own bearings
    std::set<double> longLines;
    std::set<int> pages;
    for (size_t i = 0; i < words.size(); ++i) {
        const Word& w = words[i];
        EXPECT_EQ(w.text, i < 150 ? QString("long%1").arg(i) : QString("short%1").arg(i - 150)) << i;
        EXPECT_GE(w.xMin, kMargin - kSlack) << w.text.toStdString();
        EXPECT_LE(w.xMax, width - kMargin + kSlack) << w.text.toStdString();
        EXPECT_GE(w.yMin, kMargin - kSlack) << w.text.toStdString();
        EXPECT_LE(w.yMax, height - kMargin + kSlack) << w.text.toStdString();
        if (i < 150)
            longLines.insert(w.yMin);
        pages.insert(w.page);
    }
    EXPECT_GT(longLines.size(), 2u) << "the long line wrapped";
    EXPECT_GE(pages.size(), 2u) << "the lines go on to the next page";
    // Half an inch further in and down than a plain text view prints the
    // same text (the printer's own margins apart).
    CSingleDocTemplate plainTemplate(128, RUNTIME_CLASS(CCommentDoc), RUNTIME_CLASS(CFrameWnd),
                                     RUNTIME_CLASS(CEditView));
    CDocument* pPlainDoc = plainTemplate.OpenDocumentFile(nullptr);
    ASSERT_NE(pPlainDoc, nullptr);
    pos = pPlainDoc->GetFirstViewPosition();
    auto* pPlain = dynamic_cast<CEditView*>(pPlainDoc->GetNextView(pos));
    ASSERT_NE(pPlain, nullptr);
    pPlain->SetWindowText("long0 long1");
    const QString plainPdf = dir.filePath("plain.pdf");
    {
        CModalScript script;
        script.ChooseFile(plainPdf.toUtf8().constData());
        pPlain->OnFilePrint();
    }
    const std::vector<Word> plain = Words(plainPdf, width, height);
    ASSERT_FALSE(plain.empty());
    EXPECT_NEAR(words[0].xMin - plain[0].xMin, kMargin, 1.0);
    EXPECT_NEAR(words[0].yMin - plain[0].yMin, kMargin, 1.0);
    pPlainDoc->OnCloseDocument();
    pDoc->OnCloseDocument();
}
