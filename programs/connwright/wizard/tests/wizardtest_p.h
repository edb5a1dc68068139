// Shared by the wizard's tests: the stand-in installation (a copy of the
// fixture's template folder per test), the modal script, texts of the
// library and the picture of a window.
#pragma once

#include "wizard_p.h"

#include <connwrightdialogs/cnewconnector.h>

#include "connwrightwizardres.h"

#include <srvlink2/srvlink2.h>

#include <connwrighttest/dialogtest.h>

#include <afx/cmodalscript.h>
#include <afx/ctreectrl.h>
#include <afx/cwnd.h>
#include <afx/winmsg.h>

#include <QPixmap>
#include <QWidget>

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <functional>
#include <filesystem>
#include <string>
#include <vector>

namespace connwrightwizardtest {

// The picture, list and tree readers and the notices of the dialog tests.
using connwrighttest::ListTexts;
using connwrighttest::Notify;
using connwrighttest::SavePicture;
using connwrighttest::TreeText;

class WizardTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        unsetenv("LC_ALL");
        setenv("LANG", "en_US.UTF-8", 1);
        // Each test works on its own copy: the wizard writes, renames and
        // deletes template files.
        const std::string pattern = std::string("/tmp/connwright-wizard-") + std::to_string(::getpid()) + "-" +
                                    ::testing::UnitTest::GetInstance()->current_test_info()->name();
        m_home = pattern;
        std::filesystem::remove_all(m_home);
        std::filesystem::create_directories(m_home);
        std::filesystem::copy(std::string(CONNWRIGHT_WIZARD_FIXTURES) + "/home", m_home,
                              std::filesystem::copy_options::recursive);
        HomeDirectory() = m_home.c_str();
    }
    void TearDown() override { std::filesystem::remove_all(m_home); }

    std::string AppFolder() const { return m_home + "/bin/Data/App"; }

    // The templates the new connector dialog offers, top to bottom.
    std::vector<std::string> OfferedTemplates()
    {
        std::vector<std::string> offered;
        m_script.NextDialog().Do(
            [&](CWnd& wnd) { offered = ListTexts(static_cast<connwright::CNewConnector&>(wnd).m_templateList); });
        connwright::CNewConnector dialog(false, "");
        dialog.DoModal();
        return offered;
    }

    // On the name page: the new template "NewApp" on the base found by
    // pszBase, then Next.
    static void NameNewTemplate(CWnd& wizard, CWnd& namePage, const char* pszBase)
    {
        namePage.SetDlgItemText(IDC_TEMPLATE_NEW_NAME, "NewApp");
        namePage.SetDlgItemText(IDC_TEMPLATE_SEARCH, pszBase);
        Notify(namePage, IDC_TEMPLATE_SEARCH, EN_CHANGE);
        wizard.SendMessage(WM_COMMAND, MAKEWPARAM(ID_WIZNEXT, BN_CLICKED), 0);
    }

    // The texts of the message boxes shown so far.
    std::vector<std::string> BoxTexts() const
    {
        std::vector<std::string> texts;
        for (const MessageBoxRequest& box : m_script.GetBoxes())
            texts.emplace_back(box.text.GetString());
        return texts;
    }
    static std::string Text(UINT nId) { return connwright::ConnwrightWizardString(nId).GetString(); }

    CModalScript m_script;
    std::string m_home;
};

} // namespace connwrightwizardtest
