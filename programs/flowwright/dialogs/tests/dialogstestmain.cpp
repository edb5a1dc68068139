// Test main of the dialogs: an offscreen application.
#include "dialogstest_p.h"

#include <afx/cwinapp.h>

#include <QApplication>
#include <QString>
#include <QWidget>

#include <gtest/gtest.h>

#include <cstdlib>

namespace flowwrighttest {

bool SavePicture(CWnd& wnd, const char* pszName)
{
    QWidget* pWidget = wnd.GetWidget();
    // A window without a widget cannot be drawn; the caller gets false.
    if (pWidget == nullptr)
        return false;
    return pWidget->window()->grab().save(QString::fromStdString(testing::TempDir()) + pszName + ".png");
}

} // namespace flowwrighttest

int main(int argc, char** argv)
{
    // The last argument 0 keeps a platform already set in the environment. It has to precede
    // QApplication, which reads the variable when constructed.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    testing::InitGoogleTest(&argc, argv);
    QApplication qapp(argc, argv);
    CWinApp app("FlowwrightDialogsTests");
    AfxWinInit(argc, argv);
    return RUN_ALL_TESTS();
}
