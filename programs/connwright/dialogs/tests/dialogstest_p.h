// Shared by the dialog tests: the stand-in installation (its property
// templates), a host that answers from lists and records what it was asked,
// a modal script, and the picture of a window.
#pragma once

#include <connwrightdialogs/connectordialoghost.h>

#include <srvlink2/srvlink2.h>

#include <connwrighttest/dialogtest.h>

#include <afx/cmodalscript.h>
#include <afx/cwnd.h>

#include <QPixmap>
#include <QWidget>

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <string>
#include <vector>

namespace connwrightdialogstest {

// The picture, list and tree readers and the notices of the dialog tests.
using connwrighttest::ListTexts;
using connwrighttest::Notify;
using connwrighttest::SavePicture;
using connwrighttest::TreeText;

class RecordingHost : public connwright::IConnectorDialogHost {
public:
    void GetProjectNames(CStringArray& names) override
    {
        ++m_nProjectListings;
        for (const CString& s : m_projects)
            names.Add(s);
    }
    void GetConnectorNames(const CString& strProject, CStringArray& names) override
    {
        for (const CString& s : m_connectors[strProject.str()])
            names.Add(s);
    }
    bool IsProjectConnectorOpen(const CString& strName, const CString& strProject) override
    {
        return strName.CompareNoCase(m_openName) == 0 && strProject.CompareNoCase(m_openProject) == 0;
    }
    bool IsConnectorOpen(const CString& strName, int nBroker) override
    {
        return strName.CompareNoCase(m_openName) == 0 && nBroker == m_nOpenBroker;
    }

    std::vector<CString> m_projects;
    std::map<std::string, std::vector<CString>> m_connectors;
    CString m_openName;
    CString m_openProject;
    int m_nOpenBroker = -1;
    int m_nProjectListings = 0;
};

class DialogsTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        unsetenv("LC_ALL");
        setenv("LANG", "en_US.UTF-8", 1);
        HomeDirectory() = (std::string(CONNWRIGHT_DIALOGS_FIXTURES) + "/home").c_str();
    }

    CModalScript m_script;
    RecordingHost m_host;
};

} // namespace connwrightdialogstest
