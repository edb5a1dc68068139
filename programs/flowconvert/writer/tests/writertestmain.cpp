// Test main of the template document writer: an offscreen QApplication (the
// diagram models' scene needs one) and the XML parser for the whole run.
#include <utilsprior/ztdomdocbase.h>

#include <QApplication>

#include <gtest/gtest.h>

#include <cstdlib>

int main(int argc, char** argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    testing::InitGoogleTest(&argc, argv);
    QApplication app(argc, argv);
    if (!utilsprior::InitXML())
        return 1;
    const int nResult = RUN_ALL_TESTS();
    utilsprior::TermXML();
    return nResult;
}
