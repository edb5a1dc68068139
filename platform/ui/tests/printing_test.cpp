// Printing through the view's printing calls onto a PDF file (the print
// question answered by the script), and print preview driven by the script.
#include "uitestutil.h"

#include <afx/afxwin.h>
#include <afx/cctrlview.h>
#include <afx/cformview.h>
#include <afx/cmodalscript.h>
#include <afx/cprintinfo.h>
#include <afx/crichedit.h>
#include <afx/cscrollview.h>

#include <QFile>
#include <QPrintPreviewWidget>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// One log for the whole program, created on first use. It outlives each test, so a test clears it
// before starting a job.
std::vector<std::string>& Calls()
{
    static std::vector<std::string> calls;
    return calls;
}

// A global because the template creates the view from its runtime class, leaving no constructor
// argument to pass it through. Tests that set it put it back to 0.
UINT g_maxPage = 0; // 0: the view does not say how many pages it has

// Adds nothing to CDocument; it exists so that the templates have a class to create at run time.
class CPrintDoc : public CDocument {
    DECLARE_DYNCREATE(CPrintDoc)
};
IMPLEMENT_DYNCREATE(CPrintDoc, CDocument)

// A scroll view in MM_LOENGLISH that writes its text and logs the printing calls.
class CReportView : public CScrollView {
    DECLARE_DYNCREATE(CReportView)
public:
    void OnInitialUpdate() override
    {
        // In hundredths of an inch this is 8.5 x 11 inches. The mapping mode given here is the one
        // OnPrint later expects on the printer DC.
        SetScrollSizes(MM_LOENGLISH, CSize(850, 1100));
        CScrollView::OnInitialUpdate();
    }
    // In this mapping mode y grows upwards, so -100 is one inch below the top of the page.
    void OnDraw(CDC* pDC) override { pDC->TextOut(100, -100, "Scroll view report"); }
    BOOL OnPreparePrinting(CPrintInfo* pInfo) override
    {
        // Logged before DoPreparePrinting puts the print question, so a cancelled job still leaves
        // this one entry.
        Calls().push_back(pInfo->m_bPreview ? "prepare preview" : "prepare");
        // The maximum has to be set before DoPreparePrinting, which works with the page range in
        // pInfo.
        if (g_maxPage)
            pInfo->SetMaxPage(g_maxPage);
        return DoPreparePrinting(pInfo);
    }
    void OnBeginPrinting(CDC* pDC, CPrintInfo*) override
    {
        Calls().push_back(pDC->IsPrinting() ? "begin" : "begin on screen");
    }
    void OnPrepareDC(CDC* pDC, CPrintInfo* pInfo) override
    {
        // The base class goes first: it sets the mapping mode and, when the page count is unknown,
        // clears m_bContinuePrinting after page 1. The entry below then reads "prepare dc 2 stop".
        CScrollView::OnPrepareDC(pDC, pInfo);
        // pInfo is null when the DC is prepared for the screen. Skipping that case keeps ordinary
        // repaints out of the log.
        if (pInfo)
            Calls().push_back("prepare dc " + std::to_string(pInfo->m_nCurPage) +
                              (pInfo->m_bContinuePrinting ? "" : " stop"));
    }
    void OnPrint(CDC* pDC, CPrintInfo* pInfo) override
    {
        Calls().push_back("print " + std::to_string(pInfo->m_nCurPage));
        // The page's area in MM_LOENGLISH: hundredths of an inch, y upwards.
        EXPECT_EQ(pDC->GetMapMode(), MM_LOENGLISH);
        // Loose limits of 7 inches across and 9 inches down, so the check doesn't depend on one
        // paper size. The bottom is negative because y grows upwards.
        EXPECT_GT(pInfo->m_rectDraw.Width(), 700);
        EXPECT_LT(pInfo->m_rectDraw.bottom, -900);
        // The base class calls OnDraw, which puts the text on the page.
        CScrollView::OnPrint(pDC, pInfo);
    }
    void OnEndPrinting(CDC*, CPrintInfo*) override { Calls().push_back("end"); }

protected:
    DECLARE_MESSAGE_MAP()
};
IMPLEMENT_DYNCREATE(CReportView, CScrollView)
BEGIN_MESSAGE_MAP(CReportView, CScrollView)
    ON_COMMAND(ID_FILE_PRINT, CView::OnFilePrint)
    ON_COMMAND(ID_FILE_PRINT_PREVIEW, CView::OnFilePrintPreview)
END_MESSAGE_MAP()

// A form view that prints the text of its name field.
class CPrintForm : public CFormView {
    DECLARE_DYNCREATE(CPrintForm)
public:
    CPrintForm() : CFormView(IDD_FORM) {}
    // Reads the field at drawing time, so text set after the form was opened is what gets printed.
    void OnDraw(CDC* pDC) override
    {
        CString name;
        GetDlgItemText(IDC_NAME, name);
        pDC->TextOut(200, 200, "Form of " + name);
    }
};
IMPLEMENT_DYNCREATE(CPrintForm, CFormView)

template <class View> View* OpenView(CSingleDocTemplate& docTemplate)
{
    // A null name makes a new, untitled document together with its frame and view.
    CDocument* doc = docTemplate.OpenDocumentFile(nullptr);
    if (!doc)
        return nullptr;
    POSITION pos = doc->GetFirstViewPosition();
    // Gives null if the first view is of another class, which the callers catch with ASSERT_NE.
    // The view belongs to its frame, so tests close the document instead of deleting the view.
    return dynamic_cast<View*>(doc->GetNextView(pos));
}

// What poppler's tools say about a PDF file.
int PageCount(const QString& pdf)
{
    QProcess info;
    info.start("pdfinfo", {pdf});
    // Needs pdfinfo on the path. A tool that doesn't start, takes over ten seconds or prints no
    // page line gives -1, which can't be mistaken for a real count.
    if (!info.waitForFinished(10000))
        return -1;
    for (const QString& line : QString::fromUtf8(info.readAllStandardOutput()).split('\n'))
        if (line.startsWith("Pages:"))
            return line.mid(6).trimmed().toInt();
    return -1;
}

QString PdfText(const QString& pdf)
{
    QProcess text;
    // The "-" sends the text to standard output instead of a file. On failure the result is empty,
    // so the callers' text checks fail.
    text.start("pdftotext", {"-layout", pdf, "-"});
    return text.waitForFinished(10000) ? QString::fromUtf8(text.readAllStandardOutput()) : QString();
}

TEST(Printing, ScrollViewPrintsOnePageWithItsTextThroughThePrintingCalls)
{
    QTemporaryDir dir;
    const QString pdf = dir.filePath("report.pdf");
    CSingleDocTemplate docTemplate(IDR_MAINFRAME, RUNTIME_CLASS(CPrintDoc), RUNTIME_CLASS(CFrameWnd),
                                   RUNTIME_CLASS(CReportView));
    auto* view = OpenView<CReportView>(docTemplate);
    ASSERT_NE(view, nullptr);
    g_maxPage = 0;
    Calls().clear();
    {
        CModalScript script;
        // The answer is queued before the command because the question comes up while the command
        // runs. The temporary from toUtf8 lives until this call ends; a pointer kept from it would
        // dangle.
        script.ChooseFile(pdf.toUtf8().constData());
        // Goes through the view's message map, unlike the tests that call OnFilePrint directly.
        // SendMessage returns after the handler, so the log is complete when it is checked.
        view->SendMessage(WM_COMMAND, MAKEWPARAM(ID_FILE_PRINT, 0), 0);
    }
    // Without a page count the second page stops the job.
    EXPECT_EQ(Calls(),
              (std::vector<std::string>{"prepare", "begin", "prepare dc 1", "print 1", "prepare dc 2 stop", "end"}));
    EXPECT_EQ(PageCount(pdf), 1);
    EXPECT_TRUE(PdfText(pdf).contains("Scroll view report")) << PdfText(pdf).toStdString();
    // Closing the document also destroys its frame and view, so view must not be used after this.
    // The template has to live until then.
    view->GetDocument()->OnCloseDocument();
}

TEST(Printing, PageCountsAndACancelledQuestion)
{
    struct Case {
        UINT maxPage;
        bool answer; // a file for the print question, or none (cancelled)
        int pages;   // -1: no file written
    };
    // The cancelled case has a valid page count, so the missing file can only come from the
    // answer.
    const Case cases[] = {{3, true, 3}, {1, true, 1}, {3, false, -1}};
    CSingleDocTemplate docTemplate(IDR_MAINFRAME, RUNTIME_CLASS(CPrintDoc), RUNTIME_CLASS(CFrameWnd),
                                   RUNTIME_CLASS(CReportView));
    auto* view = OpenView<CReportView>(docTemplate);
    ASSERT_NE(view, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.maxPage);
        // A new directory for each case, so the exists check can't find a file from an earlier
        // one.
        QTemporaryDir dir;
        const QString pdf = dir.filePath("pages.pdf");
        g_maxPage = c.maxPage;
        Calls().clear();
        {
            CModalScript script;
            script.ChooseFile(c.answer ? pdf.toUtf8().constData() : "");
            view->OnFilePrint();
        }
        EXPECT_EQ(QFile::exists(pdf), c.pages > 0);
        if (c.pages > 0) {
            EXPECT_EQ(PageCount(pdf), c.pages);
            EXPECT_EQ(Calls().back(), "end");
            // The last page must be printed exactly once: with three pages, "print 3" occurs one
            // time.
            EXPECT_EQ(std::count(Calls().begin(), Calls().end(), "print " + std::to_string(c.pages)), 1);
        } else {
            EXPECT_EQ(Calls(), std::vector<std::string>{"prepare"}) << "a cancelled job begins nothing";
        }
    }
    g_maxPage = 0;
    view->GetDocument()->OnCloseDocument();
}

TEST(Printing, FormViewPrintsOnePageWithItsText)
{
    QTemporaryDir dir;
    const QString pdf = dir.filePath("form.pdf");
    CSingleDocTemplate docTemplate(IDR_MAINFRAME, RUNTIME_CLASS(CPrintDoc), RUNTIME_CLASS(CFrameWnd),
                                   RUNTIME_CLASS(CPrintForm));
    auto* form = OpenView<CPrintForm>(docTemplate);
    ASSERT_NE(form, nullptr);
    form->SetDlgItemText(IDC_NAME, "Lovelace");
    {
        CModalScript script;
        script.ChooseFile(pdf.toUtf8().constData());
        form->OnFilePrint();
    }
    EXPECT_EQ(PageCount(pdf), 1);
    EXPECT_TRUE(PdfText(pdf).contains("Form of Lovelace")) << PdfText(pdf).toStdString();
    form->GetDocument()->OnCloseDocument();
}

TEST(Printing, EditViewPrintsAsManyPagesAsItsLinesTake)
{
    QTemporaryDir dir;
    const QString pdf = dir.filePath("edit.pdf");
    CSingleDocTemplate docTemplate(IDR_MAINFRAME, RUNTIME_CLASS(CPrintDoc), RUNTIME_CLASS(CFrameWnd),
                                   RUNTIME_CLASS(CEditView));
    auto* view = OpenView<CEditView>(docTemplate);
    ASSERT_NE(view, nullptr);
    CString text;
    for (int i = 1; i <= 150; ++i) {
        CString line;
        line.Format("line %d\n", i);
        text += line;
    }
    view->SetWindowText(text);
    {
        CModalScript script;
        script.ChooseFile(pdf.toUtf8().constData());
        view->OnFilePrint();
    }
    // How many lines fit on a page depends on font and paper, so only a lower limit is checked for
    // the 150 lines.
    EXPECT_GE(PageCount(pdf), 2);
    const QString printed = PdfText(pdf);
    EXPECT_TRUE(printed.contains("line 1\n") || printed.contains("line 1 ")) << printed.toStdString();
    EXPECT_TRUE(printed.contains("line 150"));
    view->GetDocument()->OnCloseDocument();
}

// The rich edit view prints its text inside its margins on as many pages as
// it takes; wider margins take more pages.
TEST(Printing, RichEditViewPrintsItsTextInsideItsMargins)
{
    CSingleDocTemplate docTemplate(IDR_MAINFRAME, RUNTIME_CLASS(CPrintDoc), RUNTIME_CLASS(CFrameWnd),
                                   RUNTIME_CLASS(CRichEditView));
    auto* view = OpenView<CRichEditView>(docTemplate);
    ASSERT_NE(view, nullptr);
    CString text;
    for (int i = 1; i <= 150; ++i) {
        CString line;
        line.Format("rich line %d\r\n", i);
        text += line;
    }
    view->GetRichEditCtrl().SetWindowText(text);
    int pages[2] = {0, 0};
    // The margins are in twips, 1440 to the inch. On an 11-inch page the text height falls from 9
    // to 5 inches, so the second run needs more pages.
    const LONG margins[2] = {1440, 4320}; // one inch, three inches
    for (int i = 0; i < 2; ++i) {
        QTemporaryDir dir;
        const QString pdf = dir.filePath("rich.pdf");
        // Set before each print, so that the job is laid out with the new margins.
        view->m_rectMargin = CRect(margins[i], margins[i], margins[i], margins[i]);
        {
            CModalScript script;
            script.ChooseFile(pdf.toUtf8().constData());
            view->OnFilePrint();
        }
        pages[i] = PageCount(pdf);
        const QString printed = PdfText(pdf);
        EXPECT_TRUE(printed.contains("rich line 1\n") || printed.contains("rich line 1 ")) << printed.toStdString();
        EXPECT_TRUE(printed.contains("rich line 150"));
    }
    EXPECT_GE(pages[0], 2);
    EXPECT_GT(pages[1], pages[0]);
    view->GetDocument()->OnCloseDocument();
}

TEST(Printing, PrintPreviewShowsTheViewsPagesAsAScriptedModalWindow)
{
    CSingleDocTemplate docTemplate(IDR_MAINFRAME, RUNTIME_CLASS(CPrintDoc), RUNTIME_CLASS(CFrameWnd),
                                   RUNTIME_CLASS(CReportView));
    auto* view = OpenView<CReportView>(docTemplate);
    ASSERT_NE(view, nullptr);
    g_maxPage = 2;
    Calls().clear();
    // Stays -1 if the callback never runs or finds no preview widget, so the check for 2 fails in
    // both cases.
    int pages = -1;
    // Lives to the end of the test, not in an inner block, because its list of dialogs is read
    // after the preview has closed.
    CModalScript script;
    // Registered before the command is sent: the preview is modal, so SendMessage doesn't return
    // until it has closed.
    script.NextDialog().Do([&pages](CWnd& preview) {
        auto* widget = preview.GetWidget()->findChild<QPrintPreviewWidget*>();
        if (widget) {
            // The widget may have no pages yet when the callback starts, so messages are run until
            // it reports some.
            PumpUntil([widget] { return widget->pageCount() > 0; });
            pages = widget->pageCount();
        }
    });
    view->SendMessage(WM_COMMAND, MAKEWPARAM(ID_FILE_PRINT_PREVIEW, 0), 0);
    // Reset before the first ASSERT, since a failing one leaves the test at once and would pass
    // the 2 on to later tests.
    g_maxPage = 0;
    ASSERT_EQ(script.GetDialogs().size(), 1u);
    EXPECT_STREQ(script.GetDialogs()[0].caption, "Print Preview");
    EXPECT_TRUE(script.GetDialogs()[0].scripted);
    EXPECT_EQ(pages, 2);
    ASSERT_FALSE(Calls().empty());
    EXPECT_EQ(Calls().front(), "prepare preview");
    // Searches the log instead of comparing all of it, so the test doesn't fix how often the
    // preview draws its pages. It only needs page 2 to have gone through OnPrint.
    EXPECT_NE(std::find(Calls().begin(), Calls().end(), "print 2"), Calls().end());
    EXPECT_EQ(Calls().back(), "end");
    view->GetDocument()->OnCloseDocument();
}

} // namespace
