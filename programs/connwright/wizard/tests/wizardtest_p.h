// Shared by the wizard's tests: the stand-in installation (a copy of the
// fixture's template folder per test), the modal script, texts of the
// library and the picture of a window.
#pragma once

#include "wizard_p.h"

#include <srvlink2/srvlink2.h>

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

// The tree as "name(child,child)" items.
inline std::string TreeText(CTreeCtrl& tree, HTREEITEM hParent)
{
    std::string text;
    for (HTREEITEM h = tree.GetChildItem(hParent); h != nullptr; h = tree.GetNextSiblingItem(h)) {
        if (!text.empty())
            text += ",";
        text += tree.GetItemText(h).GetString();
        if (tree.GetChildItem(h) != nullptr)
            text += "(" + TreeText(tree, h) + ")";
    }
    return text;
}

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

    // Writes the window's picture to /tmp/<name>.png; true when written.
    static bool SavePicture(CWnd& wnd, const char* pszName)
    {
        QWidget* pWidget = wnd.GetWidget();
        if (pWidget == nullptr)
            return false;
        return pWidget->window()->grab().save((QString::fromStdString(testing::TempDir()) + "%1.png").arg(pszName));
    }

    // A control's notice as the control sends it: with its own handle (a
    // command without one is a menu's or an accelerator's).
    static void Notify(CWnd& dialog, int nId, UINT nCode)
    {
        CWnd* pControl = dialog.GetDlgItem(nId);
        dialog.SendMessage(WM_COMMAND, MAKEWPARAM(nId, nCode),
                           reinterpret_cast<LPARAM>(pControl != nullptr ? pControl->GetSafeHwnd() : nullptr));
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
