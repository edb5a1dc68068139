// The wizard's pieces that need no agent: the binary item names refused,
// the profile list and the book's text (hidden values sealed, names with
// quotes and "<" intact), the host list of the network search.
#include <bowrightwizard/cgeneratewizard.h>
#include <bowrightwizard/wizardpages.h>

#include <srvlink2/agentproperty.h>

#include <afx/cmodalscript.h>
#include <afx/cipaddressctrl.h>
#include <afx/clistctrl.h>
#include <afx/cwnd.h>
#include <win/registry.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace {

using srvlink2::AgentPropArray;
using srvlink2::AgentProperty;

// The property comes from the heap with no actual value, so the caller adds the value and hands
// the pointer to an array that owns it.
AgentProperty* HiddenProperty(const char* name, const char* type)
{
    auto* p = new AgentProperty;
    p->m_strName = name;
    p->m_strValidType = type;
    p->m_strCardinality = "1";
    p->m_bIsHidden = TRUE;
    p->m_bIsRequired = FALSE;
    return p;
}

TEST(BinaryItems, AnItemIsWrittenByItsOwnNameOnly)
{
    CModalScript script;
    // The items go one level below the temporary folder, so a "../x" that got through would land
    // as "x" beside "items", where the check further down looks.
    const std::string folder = testing::TempDir() + "items";
    std::filesystem::create_directories(folder);
    const unsigned char bytes[] = {'o', 'k'};
    struct Case {
        const char* name;
        bool written;
    };
    // Exactly one case may be written, because the box count at the end is the number of cases
    // less one: eight names, seven refusals.
    const std::vector<Case> cases = {
        {"plain.csv", true}, {"../x", false}, {"/etc/passwd", false}, {"a/b", false}, {"a\\b", false},
        {"..", false},       {"", false},     {"c:x", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(bowright::CDlgStep5::WriteBinaryItem(folder.c_str(), c.name, bytes, 2), c.written);
    }
    EXPECT_TRUE(std::filesystem::exists(folder + "/plain.csv"));
    EXPECT_FALSE(std::filesystem::exists(testing::TempDir() + "x"));
    EXPECT_EQ(script.GetBoxes().size(), cases.size() - 1) << "each refusal is said";
}

// An item that cannot be written is said with the reason: a destination
// folder that does not exist is named as such.
TEST(BinaryItems, AnItemNotWrittenIsSaidWithTheReason)
{
    const std::string base = testing::TempDir() + "unwritable";
    // A "wiz" folder left by an earlier run would make the first case succeed, so the base starts
    // empty each time.
    std::filesystem::remove_all(base);
    std::filesystem::create_directories(base);
    // A plain file stands where a folder is expected. The path exists, so the message must carry
    // the system's reason (ENOTDIR) and not "does not exist".
    const std::string file = base + "/a-file";
    {
        std::FILE* out = std::fopen(file.c_str(), "w");
        ASSERT_NE(out, nullptr);
        std::fclose(out);
    }
    const unsigned char bytes[] = {'o', 'k'};
    struct Case {
        std::string folder;
        std::string box;
    };
    const std::vector<Case> cases = {
        {base + "/wiz", "The agent's file plain.csv could not be written: the folder " + base + "/wiz does not exist."},
        {file, "The agent's file plain.csv could not be written into " + file + ": " + std::strerror(ENOTDIR) + "."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.folder);
        // A new script for each case starts the box count at zero, so box 0 belongs to this case.
        CModalScript script;
        EXPECT_FALSE(bowright::CDlgStep5::WriteBinaryItem(c.folder.c_str(), "plain.csv", bytes, 2));
        ASSERT_EQ(script.GetBoxes().size(), 1u);
        EXPECT_EQ(std::string(script.GetBoxes()[0].text), c.box);
    }
}

TEST(Profiles, StoredFoundRemovedAndWrittenWithTheirHiddenValuesSealed)
{
    bowright::CGenerateWizard holder("", nullptr, 0, false);
    AgentPropArray props;
    // The array takes over the property that HiddenProperty allocates; nothing else here deletes
    // it.
    props.m_bOwner = true;
    props.Add(HiddenProperty("Secret", "8"));
    props[0]->m_actualValues.Add("hunter2");
    // StoreProfile answers 0 for a new name and 1 for one it replaces. "abcd" goes in before
    // "abc", so a match on the beginning of a name would wrongly report "abc" as already stored.
    EXPECT_EQ(holder.StoreProfile("abcd", props), 0);
    EXPECT_EQ(holder.StoreProfile("a\"<b>&c", props), 0);
    EXPECT_EQ(holder.StoreProfile("abc", props), 0);
    // This edits the caller's array after three stores. "abcd" must still hold "hunter2" below,
    // which shows that a stored profile keeps its own values.
    props[0]->m_actualValues[0] = "changed";
    EXPECT_EQ(holder.StoreProfile("abc", props), 1);
    EXPECT_EQ(holder.FindProfile("abc")->m_props[0]->m_actualValues[0], CString("changed"));
    const std::string text = static_cast<const char*>(holder.ProfileBookText());
    EXPECT_EQ(text.find("hunter2"), std::string::npos);
    EXPECT_EQ(text.find("changed"), std::string::npos);
    EXPECT_NE(text.find("Name=\"a&quot;&lt;b&gt;&amp;c\""), std::string::npos) << text;
    // Position 0 pins the start of the text: nothing precedes the root element, and the profile
    // stored first is written first.
    EXPECT_EQ(text.find("<AgentProfiles Name=\"ProfileBook\"><AgentProfile Name=\"abcd\"><Property"), 0u) << text;
    // In memory the values stay plain.
    EXPECT_EQ(holder.FindProfile("abcd")->m_props[0]->m_actualValues[0], CString("hunter2"));
    EXPECT_TRUE(holder.RemoveProfile("abc"));
    EXPECT_NE(holder.FindProfile("abcd"), nullptr);
    EXPECT_EQ(holder.FindProfile("abc"), nullptr);
    // SetProgress was not called on this holder, and in that state the save answers 4.
    EXPECT_EQ(holder.SaveProfileBook("Agent Profiles"), 4) << "nothing completed yet";
}

TEST(HostList, TheHostDialogKeepsTheHostsToProbeAndThisMachineOnly)
{
    // The dialog and LoadHosts share this stored list, so hosts left from before would upset the
    // exact counts below.
    RegDeleteTreeA(HKEY_CURRENT_USER, "Software\\Orrisant\\Boshaper\\RZmiHosts");
    CModalScript script;
    // The control is looked up anew in each step, since it exists only while a dialog is open.
    auto address = [](CWnd& dlg) -> CIPAddressCtrl& { return *static_cast<CIPAddressCtrl*>(dlg.GetDlgItem(1084)); };
    bool bDisabled = false;
    // The steps are queued before DoModal, which blocks until they have played. Each press of 1089
    // adds the address just set, giving two hosts.
    script.NextDialog()
        .Do([&](CWnd& dlg) { address(dlg).SetAddress(10, 1, 2, 3); })
        .Press(1089)
        .Do([&](CWnd& dlg) { address(dlg).SetAddress(10, 1, 2, 4); })
        .Press(1089)
        .Press(IDOK);
    bowright::CDXAHostDlg first;
    EXPECT_EQ(first.DoModal(), IDOK);
    CStringArray probed;
    // The result is the "this machine only" choice, not success, so FALSE is right here although
    // two hosts are loaded.
    EXPECT_FALSE(bowright::CHostList::LoadHosts(&probed, nullptr));
    ASSERT_EQ(probed.GetSize(), 2);
    EXPECT_EQ(probed[0], CString("10.1.2.3"));
    EXPECT_EQ(probed[1], CString("10.1.2.4"));

    // The first host not probed, then this machine only: the list's controls are disabled.
    script.NextDialog()
        .Do([](CWnd& dlg) {
            static_cast<CListCtrl*>(dlg.GetDlgItem(1090))->SetItemState(0, LVIS_SELECTED, LVIS_SELECTED);
        })
        .Press(1046)
        .Check(1023, 1)
        .Do([&](CWnd& dlg) { bDisabled = !dlg.GetDlgItem(1089)->IsWindowEnabled(); })
        .Press(IDOK);
    // A new dialog object knows the two hosts only from what the first one stored on OK.
    bowright::CDXAHostDlg second;
    EXPECT_EQ(second.DoModal(), IDOK);
    EXPECT_TRUE(bDisabled);
    probed.RemoveAll();
    // The choice is kept apart from the list: it is now TRUE, yet the remaining host is still
    // stored.
    EXPECT_TRUE(bowright::CHostList::LoadHosts(&probed, nullptr));
    ASSERT_EQ(probed.GetSize(), 1);
    EXPECT_EQ(probed[0], CString("10.1.2.4"));

    // Cancel changes nothing.
    script.NextDialog().Check(1023, 0).Press(IDCANCEL);
    bowright::CDXAHostDlg third;
    EXPECT_EQ(third.DoModal(), IDCANCEL);
    // The box was unticked before Cancel, so TRUE shows that the change was dropped. Null arrays
    // ask for the choice alone.
    EXPECT_TRUE(bowright::CHostList::LoadHosts(nullptr, nullptr));
}

} // namespace
