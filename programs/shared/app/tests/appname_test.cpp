// The program's title names its boxes: a box shown without a caption of its
// own is titled with the title InitSuiteProfile was given, not with the
// executable's name.
#include <suiteapp/csuiteapp.h>

#include <afx/msgbox.h>

#include <gtest/gtest.h>

#include <string>

namespace {

class CTitledApp : public suite::CSuiteApp {
public:
    using suite::CSuiteApp::InitSuiteProfile;
};

TEST(SuiteAppName, BoxesAreTitledWithTheProgramsTitle)
{
    CTitledApp app;
    app.InitSuiteProfile("Relationship Designer", "Relwright");
    std::string caption;
    const MessageBoxHandler previous = AfxSetMessageBoxHandler([&caption](const MessageBoxRequest& request) {
        caption = request.caption.GetString();
        return IDOK;
    });
    AfxMessageBox("A box without a caption of its own.");
    AfxSetMessageBoxHandler(previous);
    EXPECT_EQ(caption, "Relationship Designer");
    EXPECT_STREQ(app.m_pszAppName, "Relationship Designer");

    // An empty title takes the program's default name.
    app.InitSuiteProfile("", "Relwright");
    EXPECT_STREQ(AfxGetAppName(), "Relwright");
}

} // namespace
