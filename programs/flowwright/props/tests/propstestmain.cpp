// Test main of the component property windows: an offscreen application.
#include "propstest_p.h"

#include <afx/cwinapp.h>

#include <QApplication>
#include <QString>
#include <QWidget>

#include <gtest/gtest.h>

#include <cstdlib>

namespace flowwrighttest {
namespace {

// Runs the tests inside one Qt and one CWinApp application; TestApp dereferences this pointer, so
// it may be called only after main has set it.
CWinApp* g_pApp = nullptr;

} // namespace

CWinApp& TestApp()
{
    return *g_pApp;
}

bool SavePicture(CWnd& wnd, const char* pszName)
{
    QWidget* pWidget = wnd.GetWidget();
    if (pWidget == nullptr)
        return false;
    return pWidget->window()->grab().save(QString::fromStdString(testing::TempDir()) + pszName + ".png");
}

} // namespace flowwrighttest

int main(int argc, char** argv)
{
    // The final 0 keeps a platform already set in the environment.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    // Removes the gtest flags from argv before Qt reads it.
    testing::InitGoogleTest(&argc, argv);
    QApplication qapp(argc, argv);
    CWinApp app("FlowwrightPropsTests");
    flowwrighttest::g_pApp = &app;
    AfxWinInit(argc, argv);
    return RUN_ALL_TESTS();
}
