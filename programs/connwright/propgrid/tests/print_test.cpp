// The pages with a grid printed to a PDF file (the print question answered
// by the modal script): the header line of the connector's name and the page
// number in bold, the grid's rows, encrypted values masked; a refused print
// question prints nothing and leaves the resource handle as it was.
#include "propgridtest_p.h"

#include <connwrightpropgrid/propgridpages.h>

#include <afx/afxres.h>
#include <afx/cmodalscript.h>

#include <testsupport/pdftools.h>
#include <testsupport/resourcelibrary.h>

#include <QRegularExpression>
#include <QStringList>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

using propgridtest::PropGridTest;
using testsupport::CurrentResourceLibrary;
using testsupport::ToolOutput;

class PagePrintTest : public PropGridTest {};

TEST_F(PagePrintTest, AGridPagePrintsTheConnectorNameAndPageNumberAboveItsRows)
{
    struct Case {
        CRuntimeClass* (*pageClass)();
        const char* pszRowText; // a row the page's grid shows
    };
    const Case cases[] = {
        {connwright::StandardPropertiesPageClass, "ApplicationName"},
        {connwright::SpecificPropertiesPageClass, "Queues"},
    };
    int nCase = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszRowText);
        m_doc.reset();
        if (m_pWnd != nullptr)
            m_pWnd->DestroyWindow();
        m_pWnd = nullptr;
        connwright::CConnwrightDoc* pDoc = OpenFile(Fixture("orders.cfg"));
        ASSERT_NE(pDoc, nullptr);
        pDoc->SetName("Orders$Feed"); // a dollar of the name prints as it stands
        connwright::CConnwrightView* pPage = m_pWnd->AddPage(c.pageClass(), pDoc);
        ASSERT_NE(pPage, nullptr);
        propgridtest::Pump();

        const std::string pdf = (m_folder / ("page" + std::to_string(++nCase) + ".pdf")).string();
        {
            CurrentResourceLibrary library("ConnwrightPropGridRes.dll");
            ASSERT_NE(library.Get(), nullptr);
            CModalScript script;
            script.ChooseFile(pdf.c_str());
            pPage->SendMessage(WM_COMMAND, 57607, 0); // print
            EXPECT_EQ(AfxGetResourceHandle(), library.Get());
        }
        ASSERT_TRUE(std::filesystem::exists(pdf));

        const QString info = ToolOutput("pdfinfo", {pdf.c_str()});
        EXPECT_EQ(QRegularExpression("Pages:\\s+(\\d+)").match(info).captured(1).toInt(), 1) << info.toStdString();
        const QString text = ToolOutput("pdftotext", {pdf.c_str(), "-"});
        EXPECT_TRUE(text.contains("Orders$Feed 1")) << text.toStdString();
        EXPECT_TRUE(text.contains(c.pszRowText)) << text.toStdString();
        EXPECT_FALSE(text.contains("secret")); // the encrypted value prints masked
        EXPECT_TRUE(ToolOutput("pdffonts", {pdf.c_str()}).contains("Bold"));
        // The picture of the page, to look at.
        const std::string png = testing::TempDir() + "connwright-print" + std::to_string(nCase);
        ToolOutput("pdftoppm", {"-png", "-r", "60", "-singlefile", pdf.c_str(), png.c_str()});
    }
}

TEST_F(PagePrintTest, ARefusedPrintQuestionPrintsNothingAndKeepsTheResourceHandle)
{
    connwright::CConnwrightDoc* pDoc = OpenFile(Fixture("orders.cfg"));
    ASSERT_NE(pDoc, nullptr);
    connwright::CConnwrightView* pPage = m_pWnd->AddPage(connwright::StandardPropertiesPageClass(), pDoc);
    ASSERT_NE(pPage, nullptr);
    {
        CurrentResourceLibrary library("ConnwrightPropGridRes.dll");
        ASSERT_NE(library.Get(), nullptr);
        CModalScript script; // no file answer: the question is refused
        pPage->SendMessage(WM_COMMAND, 57607, 0);
        EXPECT_EQ(AfxGetResourceHandle(), library.Get());
    }
    EXPECT_TRUE(std::filesystem::is_empty(m_folder));
}

} // namespace
