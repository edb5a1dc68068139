// The components' common data: UIDs from the host's generator, names, label
// texts, the text dump, find and replace steps, and the archive form.
#include "testenv_p.h"

#include <flowwrightmodel/cztcomponent.h>

#include <afx/carchive.h>
#include <afx/cmemfile.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace flowwright;
using flowwrighttest::BoxTexts;
using flowwrighttest::CTestHost;

// A symbol or link as the kit's bases will make them: one CZTComponent,
// the interface forwarded to it, and the class's record.
class CTestComponent : public IZTComponent {
public:
    // The record is filled from the arguments before m_data is handed this object, so the kind,
    // type name and the 12 are ready when m_data asks for them. The 12 is the value GetLabelOffset
    // gives back in the first test.
    CTestComponent(int nKind, const char* pszType) : m_info{nKind, pszType, 0, 12}, m_data(this) {}

    int GetKind() override { return m_data.GetKind(); }
    CString GetTypeName() override { return m_data.GetTypeName(); }
    long GetUID() override { return m_data.GetUID(); }
    CString GetName() override { return m_data.GetName(); }
    CString GetLabel() override { return m_data.GetLabel(); }
    CString GetDescription() override { return m_data.GetDescription(); }
    // Keeps the composed text in m_strLabelText instead of building a label on a diagram, so that
    // a test can compare the string itself.
    void CreateLabel(bool bShowType, bool bShowUID, bool bShowLabel) override
    {
        m_strLabelText = m_data.ComposeLabelText(bShowType, bShowUID, bShowLabel);
    }
    // Does nothing, as no label object exists in these tests; the texts are checked through
    // CreateLabel.
    void SetLabelText(CODTextComponent* /*pLabel*/, bool, bool, bool) override {}
    void SetUID(long nUID) override { m_data.SetUID(nUID); }
    void SetLabel(const CString& strLabel) override { m_data.SetLabel(strLabel); }
    void SetDescription(const CString& strDescription) override { m_data.SetDescription(strDescription); }
    void ApplyColors() override {}
    // Counts each request for the record, which lets a test show that m_data keeps the defaults it
    // has fetched and does not ask again.
    const ComponentInfo& GetComponentInfo() override
    {
        ++m_nInfoCalls;
        return m_info;
    }
    bool HasHit() override { return m_data.HasHit(); }
    void ClearHit() override { m_data.ClearHit(); }
    void GetSearchState(int& nField, int& nStart, int& nEnd) override { m_data.GetSearchState(nField, nStart, nEnd); }
    void DumpText(CString& strText) override { m_data.DumpText(strText); }
    void ResetSearch() override { m_data.ResetSearch(); }
    bool IsSearchDone() override { return m_data.IsSearchDone(); }
    bool FindInText(CString& strField, FindReplaceParams& params, int nNext, bool bApply) override
    {
        return m_data.FindInText(strField, params, nNext, bApply);
    }
    bool FindNext(FindReplaceParams& params, int nAfter) override { return m_data.FindNext(params, nAfter); }
    void AdvanceSearchPos(int nDelta) override { m_data.AdvanceSearchPos(nDelta); }
    void SetSearchDone() override { m_data.SetSearchDone(); }
    // There is no document here, so whatever these tests call on m_data has to work with a null
    // document.
    CFlowwrightDoc* GetDocument() override { return nullptr; }
    int GetSearchField() override { return m_data.GetSearchField(); }

    // Must stay declared before m_data: members are initialised in the order of declaration, and
    // m_data receives this object's pointer while the object is still being built.
    ComponentInfo m_info;
    CZTComponent m_data;
    // The text of the last CreateLabel call; it is empty until then.
    CString m_strLabelText;
    int m_nInfoCalls = 0;
};

TEST(Component, DefaultsComeFromTheRecordOnceAndTheNameTakesTheNextUID)
{
    CMessageBoxScript script;
    CTestHost host;
    // Takes number 1 away, so the first number the component can get is 2 and its name becomes
    // "Action_2".
    host.m_uniqID.Register(1);
    CTestComponent action(kKindAction, "Action");
    EXPECT_EQ(action.m_data.GetKind(), kKindAction);
    EXPECT_EQ(std::string(action.m_data.GetTypeName()), "Action");
    EXPECT_EQ(action.m_data.GetLabelOffset(), 12);
    // Kind, type name and label offset have been read by now, yet the record was asked for once:
    // the first of these reads filled them together.
    EXPECT_EQ(action.m_nInfoCalls, 1);
    EXPECT_EQ(std::string(action.GetName()), "Action_2");
    // The second call must give the same name. Asking for a name assigns a UID only while there is
    // none, so the generator holds two numbers afterwards, 1 and 2.
    EXPECT_EQ(std::string(action.GetName()), "Action_2");
    EXPECT_EQ(host.m_uniqID.GetCount(), 2);

    // A UID set from the document stays; the base records give kind 1 and no type name.
    CTestComponent base(kKindStart, nullptr);
    // With a UID set by hand, GetName takes nothing from the generator and SetUID does not
    // register 40 there: the count below is still 2. The null type name counts as empty text,
    // which leaves "_40".
    base.SetUID(40);
    EXPECT_EQ(std::string(base.GetName()), "_40");
    EXPECT_EQ(host.m_uniqID.GetCount(), 2);
    EXPECT_EQ(script.GetCount(), 0) << BoxTexts(script);
}

TEST(Component, WithoutAUIDLeftTheComponentIsRefusedWithAMessage)
{
    // Stands outside the inner block so that it outlives the host and collects the boxes from both
    // halves of the test in one list.
    CMessageBoxScript script;
    {
        CTestHost host;
        // Uses up the numbers 1 to 32767, after which the generator has none left to give.
        for (long n = 1; n <= 32767; ++n)
            host.m_uniqID.Register(n);
        CTestComponent action(kKindAction, "Action");
        EXPECT_FALSE(action.m_data.AssignUID());
        // GetUID finds no UID and tries to assign one again, so this line raises a second box. The
        // caller sees the failure as 0.
        EXPECT_EQ(action.GetUID(), 0);
    }
    // The host ended with the block above. Having no generator is reported with the same text as a
    // full one.
    CTestComponent orphan(kKindAction, "Action"); // no host at all
    EXPECT_FALSE(orphan.m_data.AssignUID());
    const std::string box = "Every identifier of the template is in use: no component can be added.";
    // Three boxes are expected: from AssignUID, from GetUID and from the orphan's AssignUID. The
    // failure is not remembered, so each attempt reports it again.
    EXPECT_EQ(BoxTexts(script), box + "|" + box + "|" + box);
}

TEST(Component, LabelTextsForTheDisplaySwitches)
{
    struct Case {
        int nKind;
        const char* pszType;
        const char* pszLabel;
        bool bType, bUID, bLabel;
        const char* pszText;
    };
    // Parts that are switched on and not empty are joined by line breaks in the order type, UID,
    // label. A label shown alone keeps its own line breaks; next to another part they turn into
    // spaces, so "two\nlines" becomes "Action\ntwo lines". For the link kinds a text of one part
    // gets a closing line break, as in "go\n", while two parts do not, as in "7\ngo".
    const Case cases[] = {
        {kKindAction, "Action", "", true, true, true, "Action\n7"},
        {kKindAction, "Action", "Check", true, true, true, "Action\n7\nCheck"},
        {kKindAction, "Action", "two\nlines", false, false, true, "two\nlines"},
        {kKindAction, "Action", "two\nlines", true, false, true, "Action\ntwo lines"},
        {kKindAction, "Action", "two\nlines", false, true, true, "7\ntwo lines"},
        {kKindAction, "Action", "Check", false, false, false, ""},
        {kKindAction, "Action", "", false, false, true, ""},
        {kKindAction, "Action", "", false, true, false, "7"},
        {kKindLinkTransition, "LinkTransition", "", true, false, false, "LinkTransition\n"},
        {kKindLinkService, "LinkService", "go", false, false, true, "go\n"},
        {kKindLinkTransition, "LinkTransition", "go", false, true, true, "7\ngo"},
        {kKindLinkTransition, "LinkTransition", "", false, false, false, ""},
    };
    for (const Case& c : cases) {
        CTestComponent component(c.nKind, c.pszType);
        // No host exists in this test, so the UID is set by hand and nothing has to be drawn from
        // a generator.
        component.SetUID(7);
        component.SetLabel(c.pszLabel);
        component.CreateLabel(c.bType, c.bUID, c.bLabel);
        EXPECT_EQ(std::string(component.m_strLabelText), c.pszText)
            << c.pszType << " '" << c.pszLabel << "' " << c.bType << c.bUID << c.bLabel;
    }
}

TEST(Component, TextDumpBlock)
{
    CTestComponent action(kKindAction, "Action");
    action.SetUID(12);
    // Text already in the string shows that DumpText appends to it and puts a line break before
    // its dashes.
    CString strText = "head";
    action.DumpText(strText);
    action.SetLabel("Check");
    action.SetDescription("Checks it");
    action.DumpText(strText);
    const std::string dashes(47, '-');
    // Each block starts and ends with a line break, which gives the empty line between the two.
    // The UID row holds the name "Action_12", not the bare number, and an empty label or
    // description still gets its row.
    EXPECT_EQ(std::string(strText), "head\n" + dashes +
                                        "\n            UID : Action_12\n          LABEL : \n    DESCRIPTION : \n" +
                                        "\n" + dashes + "\n            UID : Action_12\n          LABEL : Check\n" +
                                        "    DESCRIPTION : Checks it\n");
}

TEST(Component, FindStepsGoFromTheLabelIntoTheDescription)
{
    CTestComponent action(kKindAction, "Action");
    action.SetLabel("Order order");
    action.SetDescription("no match here, ORDER");
    FindReplaceParams params;
    params.strFind = "order";
    // Puts the search back to the start of the label. FindNext keeps its place in the component
    // between calls, so a new search has to begin with this.
    action.ResetSearch();
    struct Step {
        bool bFound;
        int nField, nStart, nEnd;
        bool bDone;
    };
    // Case ignored: two hits in the label, then one in the description,
    // then done (the caller continues with no field).
    const Step steps[] = {
        {true, 1, 0, 5, false}, {true, 1, 6, 11, false}, {true, 2, 15, 20, false}, {false, 0, -1, 0, true}};
    // One call may cross from one field to the next: after the label's hit at 6 to 11, the third
    // call finds no more there and returns the description's hit at 15 to 20. The end is the
    // position after the last character, so 0 to 5 covers the five letters of "Order".
    for (const Step& step : steps) {
        EXPECT_EQ(action.FindNext(params, kSearchNone), step.bFound);
        // Start values that no step expects, so a value GetSearchState failed to set would show
        // up.
        int nField = -9, nStart = -9, nEnd = -9;
        action.GetSearchState(nField, nStart, nEnd);
        EXPECT_EQ(nField, step.nField);
        EXPECT_EQ(nStart, step.nStart);
        EXPECT_EQ(nEnd, step.nEnd);
        EXPECT_EQ(action.IsSearchDone(), step.bDone);
        EXPECT_EQ(action.HasHit(), step.bFound);
    }
    // The hits add up in the parameters over the separate calls. The last miss does not take
    // bFound back.
    EXPECT_EQ(params.nHits, 3);
    EXPECT_TRUE(params.bFound);

    // Case kept: only the exact text; a miss in the description with a
    // further field goes on to it and is not done.
    FindReplaceParams exact;
    exact.strFind = "ORDER";
    exact.bMatchCase = true;
    action.ResetSearch();
    // The label holds no "ORDER" in capitals, so the first call already ends in the description.
    // The 3 stands for the field after it; passing kSearchNone instead would end the search on the
    // next miss.
    EXPECT_TRUE(action.FindNext(exact, 3));
    EXPECT_EQ(action.GetSearchField(), kSearchDescription);
    EXPECT_FALSE(action.FindNext(exact, 3));
    EXPECT_EQ(action.GetSearchField(), 3);
    EXPECT_FALSE(action.IsSearchDone());

    // After the caller replaced a hit by a longer text, the search goes on after it.
    action.ResetSearch();
    action.SetLabel("aa");
    action.SetDescription("");
    FindReplaceParams one;
    one.strFind = "a";
    EXPECT_TRUE(action.FindNext(one, kSearchNone));
    // The first hit covers 0 to 1 of "aa". Moving on by one more character passes the second
    // letter, so the next call finds nothing; without this step it would report a hit at 1 to 2.
    action.AdvanceSearchPos(1);
    EXPECT_FALSE(action.FindNext(one, kSearchNone));
}

TEST(Component, ReplaceAllCountsAndReplacesEachOccurrenceOnce)
{
    struct Case {
        int nKind;
        bool bMatchCase;
        const char* pszFind;
        const char* pszReplace;
        const char* pszLabel;
        const char* pszDescription;
        const char* pszLabelAfter;
        const char* pszDescriptionAfter;
        int nHits, nReplaced;
        bool bFound; // after the description, the last field
    };
    // In the first row "AxA" and "aa" hold two matches each, so 4 hits and 4 replacements; with
    // case kept the capitals drop out and 2 remain. The service call row counts two matches in the
    // label and one in the description, but changes just the latter: 3 hits, 1 replaced.
    const Case cases[] = {
        // The inserted text holds the searched letter: never searched again.
        {kKindAction, false, "a", "ba", "AxA", "aa", "baxba", "baba", 4, 4, true},
        {kKindAction, true, "a", "ba", "AxA", "aa", "AxA", "baba", 2, 2, true},
        // Start and service call labels: counted, never changed.
        {kKindStart, true, "S", "T", "SS", "x", "SS", "x", 2, 0, false},
        {kKindServiceCall, false, "s", "T", "sS", "s", "sS", "T", 3, 1, true},
        {kKindAction, false, "z", "y", "abc", "def", "abc", "def", 0, 0, false},
    };
    for (const Case& c : cases) {
        CTestComponent component(c.nKind, "Kind");
        component.SetLabel(c.pszLabel);
        component.SetDescription(c.pszDescription);
        FindReplaceParams params;
        params.nMode = FindReplaceParams::kReplaceAll;
        params.bMatchCase = c.bMatchCase;
        params.strFind = c.pszFind;
        params.strReplace = c.pszReplace;
        component.ResetSearch();
        // Replacing runs through both fields in this one call and returns false even where it
        // replaced something. The outcome has to be read from the counters in the parameters.
        EXPECT_FALSE(component.FindNext(params, kSearchNone));
        EXPECT_EQ(std::string(component.GetLabel()), c.pszLabelAfter) << c.pszLabel;
        EXPECT_EQ(std::string(component.GetDescription()), c.pszDescriptionAfter) << c.pszLabel;
        EXPECT_EQ(params.nHits, c.nHits) << c.pszLabel;
        EXPECT_EQ(params.nReplaced, c.nReplaced) << c.pszLabel;
        EXPECT_EQ(params.bFound, c.bFound) << c.pszLabel;
        EXPECT_TRUE(component.IsSearchDone()) << c.pszLabel;
    }
    // Match case on, apply off: the label's matches are hits, found stays false.
    CTestComponent start(kKindStart, "Start");
    start.SetLabel("SaS");
    FindReplaceParams params;
    params.nMode = FindReplaceParams::kReplaceAll;
    params.bMatchCase = true;
    params.strFind = "S";
    params.strReplace = "T";
    // FindInText works on the string it is given, so it gets a separate one whose text can be
    // compared afterwards.
    CString strLabel = start.GetLabel();
    start.FindInText(strLabel, params, kSearchDescription, false);
    EXPECT_EQ(std::string(strLabel), "SaS");
    EXPECT_EQ(params.nHits, 2);
    EXPECT_FALSE(params.bFound);
}

TEST(Component, ArchiveHoldsVersionLabelAndDescription)
{
    CTestComponent action(kKindAction, "Action");
    action.SetUID(5);
    action.SetLabel("Check");
    action.SetDescription("Checks\r\nit");
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        action.m_data.Serialize(ar);
        // Closing writes out what the archive still buffers; the length read below would otherwise
        // be too short.
        ar.Close();
    }
    const auto nLength = file.GetLength();
    // Four bytes of version, then each string as one length byte and its characters: 1 + 5 for
    // "Check" and 1 + 10 for "Checks\r\nit", 21 in total. The UID has no place in these bytes.
    EXPECT_EQ(nLength, 4u + 1u + 5u + 1u + 10u);
    std::vector<BYTE> bytes(static_cast<size_t>(nLength));
    file.SeekToBegin();
    file.Read(bytes.data(), static_cast<UINT>(bytes.size()));
    // The version is 3, stored with the low byte first.
    EXPECT_EQ(std::vector<BYTE>(bytes.begin(), bytes.begin() + 4), (std::vector<BYTE>{3, 0, 0, 0}));

    CTestComponent loaded(kKindAction, "Action");
    {
        CMemFile in(bytes.data(), static_cast<UINT>(bytes.size()));
        CArchive ar(&in, CArchive::load);
        loaded.m_data.Serialize(ar);
    }
    EXPECT_EQ(std::string(loaded.GetLabel()), "Check");
    EXPECT_EQ(std::string(loaded.GetDescription()), "Checks\r\nit");

    // Cut inside the description: the label read stays, the error is dropped.
    CTestComponent cut(kKindAction, "Action");
    cut.SetDescription("kept");
    {
        // Leaves 18 of the 21 bytes: the version, the whole label, the description's length byte
        // and 7 of its 10 characters. The load fails in the middle of the second string.
        CMemFile in(bytes.data(), static_cast<UINT>(bytes.size() - 3));
        CArchive ar(&in, CArchive::load);
        cut.m_data.Serialize(ar);
    }
    EXPECT_EQ(std::string(cut.GetLabel()), "Check");
    // The description read in part must not replace the old one, while the label was complete and
    // has been taken over. Serialize lets no exception out, or the test would end before this.
    EXPECT_EQ(std::string(cut.GetDescription()), "kept");
}

} // namespace
