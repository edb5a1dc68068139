// The expression builder: the rules of its file of calls, the calls it
// builds, and the dialog run against the project's definitions.
#include "editorfixture_p.h"

#include <blockwright/cdlgexpbuilder.h>
#include <blockwright/csessionprofile.h>
#include <blockwright/serveraccess.h>

#include <srvlink2/cdatamanager.h>

#include <afx/cmodalscript.h>
#include <afx/cedit.h>

#include <QImage>
#include <QPixmap>
#include <QTreeWidgetItem>
#include <QWidget>

#include <cstdlib>
#include <fstream>

#include "../../res/blockwrightres.h"

namespace {

using namespace blockwright;
using blockwrighttest::EditorTest;
namespace fs = std::filesystem;

// Every test starts with an empty program folder of its own, so a test that wants calls to choose
// from writes api.txt before it constructs the builder. The dialog itself is driven by a
// CModalScript: its steps are set up first and run inside DoModal.
class ExpBuilderTest : public EditorTest {
protected:
    // The folder is made first because a file stream creates no directories. Binary mode keeps
    // line ends and trailing blanks just as the test wrote them, and the temporary stream closes
    // at the end of its statement, so the file is complete on return.
    void InstallApiFile(const std::string& text)
    {
        fs::create_directories(m_folder / "bin" / "Data");
        std::ofstream(m_folder / "bin" / "Data" / "api.txt", std::ios::binary) << text;
    }
    void InstallShippedApiFile() { InstallApiFile(blockwrighttest::ReadFile(fs::path(BLOCKWRIGHT_DATA) / "api.txt")); }
    // ASSERT_TRUE needs a function returning void, and on failure it leaves this helper only: the
    // failure is recorded but the calling test runs on.
    void OpenShop()
    {
        ASSERT_TRUE(ServerSetProject("Shop"));
        for (const char* bo : {"Order", "OrderLine", "Customer"})
            srvlink2::CDataManager::InitInstance("Shop")->GetBO(bo, 0, 1);
    }
    // The cast to a reference throws std::bad_cast when the dialog that came up is not the
    // builder, so a script step never works on the wrong dialog.
    static CDlgExpBuilder& Builder(CWnd& dialog) { return dynamic_cast<CDlgExpBuilder&>(dialog); }
    // Looks at the direct children only and gives the first whose text matches exactly, or null.
    // The parent must have been expanded before, or its children may not be loaded yet.
    static HTREEITEM Child(CTreeCtrl& tree, HTREEITEM hParent, const char* pszText)
    {
        for (HTREEITEM h = tree.GetChildItem(hParent); h != nullptr; h = tree.GetNextSiblingItem(h)) {
            if (tree.GetItemText(h) == pszText)
                return h;
        }
        return nullptr;
    }
    // Reads the edit control, not the builder's result, so it has to be called from a script step
    // while the dialog still has its window.
    static CString Code(CWnd& dialog)
    {
        CString text;
        dialog.GetDlgItemText(IDC_EB_CODE, text);
        return text;
    }
};

// One file holds all the reading rules at once: text before the first section, blanks behind a
// header or an entry, a line without "=", a class name before a method, an overlong line, a
// repeated section and a section whose name merely begins like another.
TEST_F(ExpBuilderTest, TheFileGivesTheEntriesOfTheFirstSectionOfTheCategory)
{
    // 520 + 5 = 525 characters. The first 511 make a line without "=", which gives no entry; the
    // remaining 9 "x" and "=tail" make the line that does.
    const std::string longLine = std::string(520, 'x') + "=tail";
    InstallApiFile("; before any section = ignored\n"
                   "[Business Object]  \n"
                   "int getInt(String {2})=gets an integer\n"
                   "boolean isNull(String attr)=tests for null   \n"
                   "no equals sign here\n"
                   "String Util.trim(String text)=trims. (the text)\n"
                   "[Map]\n" +
                   longLine +
                   "\n"
                   "void log(String m)=logs\n"
                   "[Business Object]\n"
                   "int second()=never read\n"
                   "[Business Object Extra]\n"
                   "int nope()=no\n");
    CDlgExpBuilder builder;
    ASSERT_TRUE(builder.HasApiFile());
    builder.FillAPIList("Business Object");
    // The section has four lines, and the one without "=" is left out. The count is asserted
    // because the indexes below rely on it.
    ASSERT_EQ(builder.GetApiLines().GetSize(), 3);
    EXPECT_EQ(builder.GetApiLines()[0], "int getInt(String {2})=gets an integer");
    EXPECT_EQ(builder.GetApiLines()[1], "boolean isNull(String attr)=tests for null");
    // The listed entry loses the "Util." that stands before the method name in the file, while the
    // return type stays.
    EXPECT_EQ(builder.GetApiLines()[2], "String trim(String text)=trims. (the text)");
    // A line longer than 511 characters is read as two.
    builder.FillAPIList("Map");
    // The tail of the overlong line and the log entry after it; the head of the overlong line is
    // not among them.
    ASSERT_EQ(builder.GetApiLines().GetSize(), 2);
    EXPECT_EQ(builder.GetApiLines()[0], CString((std::string(9, 'x') + "=tail").c_str()));
    // An unknown category leaves the list empty instead of keeping the two entries of "Map", so
    // each fill starts afresh. The next call shows that case counts in the name.
    builder.FillAPIList("Zuv");
    EXPECT_EQ(builder.GetApiLines().GetSize(), 0);
    builder.FillAPIList("business object");
    EXPECT_EQ(builder.GetApiLines().GetSize(), 0);

    struct Name {
        const char* pszSignature;
        const char* pszShown;
    };
    // The display name drops the return type, which ends at a blank before the parenthesis.
    // "noReturn(int a b)" has blanks only inside its parentheses and therefore stays whole. A
    // class name is kept here.
    for (const Name& n : {Name{"int getInt(String {2})", "getInt(String {2})"},
                          Name{"String Util.trim(String text)", "Util.trim(String text)"},
                          Name{"noReturn(int a b)", "noReturn(int a b)"}})
        EXPECT_EQ(CDlgExpBuilder::ApiDisplayName(n.pszSignature), n.pszShown);
}

// Building a call is a static function of its arguments alone, so this test does without the
// fixture, the file of calls and a dialog.
TEST(ExpBuilderCalls, CallsAreBuiltFromTheEntriesParameters)
{
    // The numbers in braces count from 1: {1} takes "Customer" and {2} takes "Age".
    CStringArray args;
    args.Add("Customer");
    args.Add("Age");
    struct Case {
        const char* pszName;
        bool bQuote;
        const char* pszCall;
    };
    // A numbered parameter is replaced by its argument, in quotes if asked for; one without a
    // number becomes a <<type name>> placeholder for the user to fill in. {3} has no argument here
    // and gives an empty text, still quoted.
    const Case cases[] = {
        {"getInt(String {2})", true, "getInt(\"Age\")"},
        {"isNull(String attr)", true, "isNull(<<String attr>>)"},
        {"getType()", true, "getType()"},
        {"create(String {1}, String {2}, BusObj busObj)", true, "create(\"Customer\", \"Age\", <<BusObj busObj>>)"},
        {"create(String {1}, String {2})", false, "create(Customer, Age)"},
        {"Integer.parseInt(String text)", true, "Integer.parseInt(<<String text>>)"},
        {"odd(String {3})", true, "odd(\"\")"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CDlgExpBuilder::BuildApiCall(c.pszName, args, "", "", c.bQuote), c.pszCall) << c.pszName;
    // The two texts go directly before and after the call. Quoting does not depend on the declared
    // type: an int parameter is quoted as well.
    EXPECT_EQ(CDlgExpBuilder::BuildApiCall("f(int {1})", args, "x.", ";", true), "x.f(\"Customer\");");
}

TEST_F(ExpBuilderTest, InsertApiPutsAGetterOfTheSelectedAttributeIntoTheCode)
{
    InstallShippedApiFile();
    OpenShop();
    CDlgExpBuilder builder;
    CModalScript script;
    CString code;
    std::vector<std::string> bos;
    CString description;
    // The steps run only when DoModal below puts up the dialog. They capture the locals above by
    // reference, so the checks on these have to follow DoModal.
    script.NextDialog()
        .Do([&](CWnd& dialog) {
            CDlgExpBuilder& b = Builder(dialog);
            CTreeCtrl& tree = b.GetTree();
            const HTREEITEM hCategory = b.GetCategoryItem(CDlgExpBuilder::KIND_BUSOBJ_CATEGORY);
            ASSERT_EQ(tree.GetSelectedItem(), hCategory);
            // A category loads its children when it is expanded, so this has to come before they
            // are read or one of them is selected.
            CTreeCtrl::ItemOf(hCategory)->setExpanded(true);
            for (HTREEITEM h = tree.GetChildItem(hCategory); h != nullptr; h = tree.GetNextSiblingItem(h))
                bos.emplace_back(tree.GetItemText(h).GetString());
            // The selected business object decides which attributes the symbol list offers, so it
            // must be selected before "Age" can be.
            tree.SelectItem(Child(tree, hCategory, "Customer"));
        })
        .SelectString(IDC_EB_SYMBOLLIST, "Age")
        .SelectString(IDC_EB_APILIST, "getInt(String {2})")
        .Do([&](CWnd& dialog) { dialog.GetDlgItemText(IDC_EB_APIDESC, description); })
        .Press(IDC_EB_INSERTAPI)
        .Do([&](CWnd& dialog) { code = Code(dialog); })
        .Press(IDOK);
    EXPECT_EQ(builder.DoModal(), IDOK);
    // Listed by name, though OpenShop fetched Order first.
    EXPECT_EQ(bos, (std::vector<std::string>{"Customer", "Order", "OrderLine"}));
    // The description is the whole line of the file, return type included, while the list shows
    // the call without it.
    EXPECT_EQ(description, "int getInt(String {2})=Gives the value of an integer attribute");
    EXPECT_EQ(code, "getInt(\"Age\")");
    EXPECT_EQ(builder.m_strResult, "getInt(\"Age\")");
}

TEST_F(ExpBuilderTest, OperatorsAndSymbolsGoInAtTheCaret)
{
    InstallShippedApiFile();
    OpenShop();
    CDlgExpBuilder builder;
    CModalScript script;
    CString afterEqual;
    int nCaret = -1;
    CString afterSymbols;
    std::vector<std::string> participants;
    script.NextDialog()
        .SetText(IDC_EB_CODE, "ab")
        .Do([&](CWnd& dialog) {
            // An empty selection at 1 puts the caret between "a" and "b".
            static_cast<CEdit*>(dialog.GetDlgItem(IDC_EB_CODE))->SetSel(1, 1);
            // The click is sent as a command within this step, so the text and the caret can be
            // read right after it.
            dialog.SendMessage(WM_COMMAND, MAKEWPARAM(IDC_EB_EQUAL, BN_CLICKED),
                               reinterpret_cast<LPARAM>(dialog.GetDlgItem(IDC_EB_EQUAL)->GetSafeHwnd()));
            afterEqual = Code(dialog);
            int nEnd = 0;
            static_cast<CEdit*>(dialog.GetDlgItem(IDC_EB_CODE))->GetSel(nCaret, nEnd);
        })
        .Press(IDC_EB_CLEAR)
        .Do([&](CWnd& dialog) {
            // A relationship lists its participants; the tree's symbol is its name.
            CDlgExpBuilder& b = Builder(dialog);
            CTreeCtrl& tree = b.GetTree();
            const HTREEITEM hCategory = b.GetCategoryItem(CDlgExpBuilder::KIND_RELATIONSHIP_CATEGORY);
            CTreeCtrl::ItemOf(hCategory)->setExpanded(true);
            tree.SelectItem(Child(tree, hCategory, "CustomerXref"));
            for (int i = 0; i < b.GetSymbolList().GetCount(); ++i) {
                CString text;
                b.GetSymbolList().GetText(i, text);
                participants.emplace_back(text.GetString());
            }
        })
        .Press(IDC_EB_INSERTTREESYMBOL)
        .Do([&](CWnd& dialog) {
            // The caret stays behind what was inserted last, so the texts follow one another: the
            // relationship's name, then " + <<Expr>>", then the first participant.
            Builder(dialog).GetSymbolList().SetCurSel(0);
            dialog.SendMessage(WM_COMMAND, MAKEWPARAM(IDC_EB_PLUS, BN_CLICKED), 0);
            dialog.SendMessage(WM_COMMAND, MAKEWPARAM(IDC_EB_INSERTSYMBOL, BN_CLICKED), 0);
            afterSymbols = Code(dialog);
        })
        .Press(IDCANCEL);
    EXPECT_EQ(builder.DoModal(), IDCANCEL);
    EXPECT_EQ(afterEqual, "a = <<Expr>>b");
    // The inserted " = <<Expr>>" has 11 characters, so the caret moves from 1 to 12, just before
    // "b".
    EXPECT_EQ(nCaret, 12);
    ASSERT_EQ(participants.size(), 2u);
    EXPECT_EQ(afterSymbols, "CustomerXref + <<Expr>>" + CString(participants[0].c_str()));
    // Cancel hands nothing over, although the code field was filled.
    EXPECT_EQ(builder.m_strResult, "");
}

// No api.txt is installed here. The script gets no dialog steps; it is there to take the message
// box, which would otherwise wait for a user.
TEST_F(ExpBuilderTest, WithoutItsFileTheBuilderSaysSoAndCloses)
{
    CDlgExpBuilder builder;
    EXPECT_FALSE(builder.HasApiFile());
    CModalScript script;
    EXPECT_EQ(builder.DoModal(), IDCANCEL);
    ASSERT_EQ(script.GetBoxes().size(), 1u);
    EXPECT_EQ(script.GetBoxes()[0].text, "Cannot find APIs file api.txt.\nExpression Builder will now close.");
    // The mask leaves only the icon bits of the box's type, so its buttons play no part in the
    // comparison.
    EXPECT_EQ(script.GetBoxes()[0].type & MB_ICONMASK, static_cast<UINT>(MB_ICONEXCLAMATION));
}

TEST_F(ExpBuilderTest, AMapsCallCarriesTheNameOfTheMapSelected)
{
    // The call is made of the map operation's activity, which needs the
    // session's block library.
    ASSERT_TRUE(CActEditorSession::InitSession(CSessionProfile::HOST_MAPWRIGHT));
    InstallShippedApiFile();
    OpenShop();
    CDlgExpBuilder builder;
    CModalScript script;
    CString code;
    std::vector<std::string> maps;
    script.NextDialog()
        .Do([&](CWnd& dialog) {
            CDlgExpBuilder& b = Builder(dialog);
            CTreeCtrl& tree = b.GetTree();
            const HTREEITEM hNative = b.GetCategoryItem(CDlgExpBuilder::KIND_NATIVEMAP_CATEGORY);
            CTreeCtrl::ItemOf(hNative)->setExpanded(true);
            // Loaded once: the category's first child is a map now.
            CTreeCtrl::ItemOf(hNative)->setExpanded(false);
            CTreeCtrl::ItemOf(hNative)->setExpanded(true);
            for (HTREEITEM h = tree.GetChildItem(hNative); h != nullptr; h = tree.GetNextSiblingItem(h))
                maps.emplace_back(tree.GetItemText(h).GetString());
            tree.SelectItem(Child(tree, hNative, "Billing"));
            b.GetApiList().SetCurSel(0);
        })
        .Press(IDC_EB_INSERTAPI)
        .Do([&](CWnd& dialog) { code = Code(dialog); })
        .Press(IDOK);
    EXPECT_EQ(builder.DoModal(), IDOK);
    // Each map appears once even though the category was expanded twice.
    EXPECT_EQ(maps, (std::vector<std::string>{"Audit", "Billing", "Refund"}));
    // The stand-in console's Java of the submap operation it was asked to translate.
    EXPECT_EQ(code.Find("// Map operation: generated by the console for a map."), 0) << code.GetString();
    EXPECT_NE(code.Find("// Run the submap Billing into OutBusObj.OutAttributeName"), -1) << code.GetString();
    EXPECT_NE(code.Find("OutBusObj.set(\"OutAttributeName\", runSubmap(\"Billing\", submapInputs));"), -1)
        << code.GetString();
    EXPECT_NE(code.Find("BusObj[] submapInputs = {InBusObj.get(\"InAttributeName\")};"), -1) << code.GetString();
}

TEST_F(ExpBuilderTest, PictureOfTheBuilder)
{
    InstallShippedApiFile();
    OpenShop();
    CDlgExpBuilder builder;
    CModalScript script;
    script.NextDialog()
        .Do([&](CWnd& dialog) {
            CDlgExpBuilder& b = Builder(dialog);
            const HTREEITEM hCategory = b.GetCategoryItem(CDlgExpBuilder::KIND_BUSOBJ_CATEGORY);
            CTreeCtrl::ItemOf(hCategory)->setExpanded(true);
            b.GetTree().SelectItem(Child(b.GetTree(), hCategory, "Customer"));
        })
        .SelectString(IDC_EB_SYMBOLLIST, "Age")
        .SelectString(IDC_EB_APILIST, "getInt(String {2})")
        .Press(IDC_EB_INSERTAPI)
        .Do([](CWnd& dialog) {
            // Grabbed inside a step, while the dialog is still up. The check for an empty image
            // runs even when no folder for pictures is set.
            const QImage image = dialog.GetWidget()->grab().toImage();
            EXPECT_FALSE(image.isNull());
            if (const char* pszFolder = std::getenv("BW_PICTURES"))
                image.save(QString::fromUtf8(pszFolder) + "/expbuilder.png");
        })
        .Press(IDCANCEL);
    builder.DoModal();
}

} // namespace
