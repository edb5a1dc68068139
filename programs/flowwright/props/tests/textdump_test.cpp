// The diagram's text dump through its controller after a replace all that
// puts non-ASCII text into two labels: the file equals the golden one byte
// for byte (UTF-8, CR LF).
#include "propstest_p.h"

#include <flowwrightdiagram/cflowwrightcontroller.h>
#include <flowwrightdiagram/cflowwrightdoc.h>
#include <flowwrightprops/cdlgreplacetext.h>
#include <flowwrightprops/diagramcontrol.h>

#include "flowwrightpropsres.h"

#include <afx/cmodalscript.h>

#include <gtest/gtest.h>
#include <testsupport/files.h>

#include <fstream>
#include <sstream>
#include <string>

using flowwright::CFlowwrightController;
using flowwright::CFlowwrightDoc;
using namespace flowwrighttest;

namespace {

using testsupport::ReadFile;

TEST(TextDump, AfterReplaceAllEqualsTheGoldenFile)
{
    DiagramWindows w;
    CFlowwrightDoc* pDoc = w.Open("templates\\Order");
    ASSERT_NE(pDoc, nullptr);
    auto* pController = dynamic_cast<CFlowwrightController*>(DiagramWindows::ControllerOf(pDoc));
    ASSERT_NE(pController, nullptr);
    const bool bReadOnly = false;
    w.pReplace->Setup(pController, flowwright::diagramcontrol::GetSearchParams(pController), &bReadOnly);
    w.pReplace->SetDlgItemText(IDC_REPLACE_FIND, "ship");
    w.pReplace->SetDlgItemText(IDC_REPLACE_WITH, "Versand prüfen");
    {
        CModalScript script;
        script.Answer(IDOK);
        Click(*w.pReplace, IDC_REPLACE_ALL);
        ASSERT_EQ(script.GetBoxes().size(), 1u);
        EXPECT_EQ(std::string(script.GetBoxes()[0].text.GetString()),
                  std::string(PropsText(IDS_REPLACED_MANY, {"2", "2", "ship", "Versand prüfen"}).GetString()));
    }
    EXPECT_TRUE(pDoc->IsModified());

    const std::string path = testing::TempDir() + "flowwright-props-dump.txt";
    ASSERT_TRUE(pController->WriteTextDump(path.c_str()));
    const std::string golden = ReadFile(std::string(FLOWWRIGHT_PROPS_FIXTURES) + "/diagram_dump.txt");
    ASSERT_FALSE(golden.empty());
    EXPECT_EQ(ReadFile(path), golden);
}

} // namespace
