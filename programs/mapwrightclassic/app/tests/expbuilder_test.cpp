// The expression builder through its real dialog, offscreen, against the
// simulated server holding the sample map, over the shipped "api.txt": the
// categories and what each lists, a category of the server read once, the
// insertions at the caret (a function of a definition with its attribute,
// an operator, the translator's sub-map call of a native map), the dialog
// without its file, and the code pane taking the expression in place of
// its selection.
#include "mainframefixture.h"

#include <mapwrightclassicapp/ccodeedit.h>
#include <mapwrightclassicapp/cdlgexpbuilder.h>
#include <mapwrightclassicapp/cfrmcode.h>
#include <mapwrightclassicapp/ctextviews.h>

#include "mapwrightclassicres.h"
#include "simharness.h"

#include <utilsprior/resourcedll.h>

#include <afx/cmodalscript.h>

#include <QTreeWidgetItem>

#include <string>
#include <vector>

namespace mapwrightclassic::apptests {
namespace {

using Builder = CDlgExpBuilder;

// The cast is to a reference, so a step that meets any other dialog throws std::bad_cast instead
// of reading the wrong window.
Builder& Of(CWnd& wnd)
{
    return dynamic_cast<Builder&>(wnd);
}

// Reads the text of the control while the dialog is up. The builder's m_strExpression is compared
// only after DoModal has returned.
CString Expression(CWnd& wnd)
{
    CString text;
    wnd.GetDlgItemText(IDC_EB_EXPRESSION, text);
    return text;
}

// Lists the direct children only, in the tree's order, and never unfolds anything: a category
// filled on unfolding has to be expanded by the caller first. An item without children gives an
// empty vector.
std::vector<CString> Children(CTreeCtrl& tree, HTREEITEM hParent)
{
    std::vector<CString> texts;
    for (HTREEITEM h = tree.GetChildItem(hParent); h != nullptr; h = tree.GetNextSiblingItem(h))
        texts.push_back(tree.GetItemText(h));
    return texts;
}

std::vector<CString> Entries(CListBox& list)
{
    std::vector<CString> texts;
    for (int i = 0; i < list.GetCount(); ++i) {
        CString text;
        list.GetText(i, text);
        texts.push_back(text);
    }
    return texts;
}

// SendMessage returns only when the command has been handled, so a step can click and read the
// result in its next statement.
void Click(CWnd& dialog, int nId)
{
    dialog.SendMessage(WM_COMMAND, MAKEWPARAM(nId, BN_CLICKED), 0);
}

class ExpBuilderTest : public MainFrameTest {
protected:
    // Business object definitions of the server, each with its attributes.
    void StoreDefinitions()
    {
        IdlStubs::IReposSession_ptr session = m_dm->GetServer()->GetISession();
        // Order comes before Customer here, so a tree that listed them as stored would fail the
        // sorted check. The position of a name becomes its attribute index: OrderId is 0, Total is
        // 1.
        const std::pair<const char*, std::vector<const char*>> specs[] = {{"Order", {"OrderId", "Total"}},
                                                                          {"Customer", {"CustomerId", "Name"}}};
        for (const auto& [name, attrs] : specs) {
            IdlStubs::IReposBusObjSpec_var spec = session->IcreateEmptyBusObjSpec(name);
            for (size_t i = 0; i < attrs.size(); ++i) {
                IdlStubs::IReposBusObjSpecAttr_var attr =
                    spec->IcreateEmptyAttribute(attrs[i], static_cast<CORBA::Long>(i));
                attr->IattrType("String");
                attr->Icardinality("1");
                spec->IaddAttribute(attr.in());
            }
            // Saved after the inner loop, so the definition reaches the server with its attributes
            // already added.
            session->IsaveBO(spec.in());
        }
        // The data manager's list read again, as the server tree's refresh does.
        m_dm->RefreshBONames(1);
    }
};

// The controls can be read only while the modal dialog is up, so the scripted steps copy what they
// see into locals, and the comparisons follow once DoModal has returned.
TEST_F(ExpBuilderTest, TheCategoriesListWhatTheyHoldAndTheChoiceGoesInAtTheCaret)
{
    StoreDefinitions();
    OpenSampleMap();
    Builder builder(m_frame, SHIPPED_API_FILE);
    CModalScript script;
    std::vector<CString> roots, mapChildren, busObjs, members, functions;
    CString memberCaption, functionCaption, description, call, context, contextCaption, contextFunctions, plus, subMap,
        firstMember;
    size_t nAgain = 0;
    // Nothing runs yet: the chain queues its steps, and they are played in this order inside
    // DoModal below. The lambdas capture the locals by reference, so those must outlive that call.
    script.NextDialog()
        .Do([&](CWnd& wnd) {
            Builder& b = Of(wnd);
            CTreeCtrl& tree = b.GetTree();
            roots = Children(tree, TVI_ROOT);
            mapChildren = Children(tree, b.GetCategoryItem(Builder::KindMapCategory));
            const HTREEITEM hBusObj = b.GetCategoryItem(Builder::KindBusObjCategory);
            // An ASSERT in a lambda leaves only that lambda. The later steps still run, and the
            // locals not yet filled stay empty.
            ASSERT_EQ(tree.GetSelectedItem(), hBusObj);
            wnd.GetDlgItemText(IDC_EB_MEMBERS_CAPTION, memberCaption);
            wnd.GetDlgItemText(IDC_EB_FUNCTIONS_CAPTION, functionCaption);
            // Unfolded: the server's definitions, sorted; folded and
            // unfolded again, read no more.
            CTreeCtrl::ItemOf(hBusObj)->setExpanded(true);
            busObjs = Children(tree, hBusObj);
            CTreeCtrl::ItemOf(hBusObj)->setExpanded(false);
            CTreeCtrl::ItemOf(hBusObj)->setExpanded(true);
            nAgain = Children(tree, hBusObj).size();
            ASSERT_FALSE(busObjs.empty());
            // Relies on Customer sorting first among the server's definitions: CustomerId and Name
            // are expected as its members.
            tree.SelectItem(tree.GetChildItem(hBusObj));
            members = Entries(b.GetMembers());
            functions = Entries(b.GetFunctions());
            // With nothing selected the index is negative, firstMember stays empty and the
            // comparison with the first member fails.
            if (b.GetMembers().GetCurSel() >= 0)
                b.GetMembers().GetText(b.GetMembers().GetCurSel(), firstMember);
        })
        .SelectString(IDC_EB_FUNCTIONS, "busobj.getString(<2:String attribute>)")
        .Do([&](CWnd& wnd) { wnd.GetDlgItemText(IDC_EB_DESCRIPTION, description); })
        .Press(IDC_EB_INSERT_FUNCTION)
        .Do([&](CWnd& wnd) { call = Expression(wnd); })
        .Press(IDC_EB_CLEAR)
        .Do([&](CWnd& wnd) {
            Builder& b = Of(wnd);
            b.GetTree().SelectItem(b.GetCategoryItem(Builder::KindContextCategory));
            const std::vector<CString> names = Entries(b.GetMembers());
            // Joined with semicolons, so one comparison covers the names, their order and their
            // number.
            for (const CString& name : names)
                context += name + ";";
            wnd.GetDlgItemText(IDC_EB_MEMBERS_CAPTION, contextCaption);
            wnd.GetDlgItemText(IDC_EB_FUNCTIONS_CAPTION, contextFunctions);
            // The expression was cleared in the step before, so the operator and its marker are
            // the whole text.
            Click(wnd, IDC_EB_PLUS);
            plus = Expression(wnd);
        })
        .Press(IDC_EB_CLEAR)
        .Do([&](CWnd& wnd) {
            // A native map: the translator's call of it, whatever function.
            Builder& b = Of(wnd);
            CTreeCtrl& tree = b.GetTree();
            const HTREEITEM hNative = b.GetCategoryItem(Builder::KindNativeMapCategory);
            // The native maps sit two levels down: Map is unfolded first, then Native Map, before
            // its children are walked.
            CTreeCtrl::ItemOf(b.GetCategoryItem(Builder::KindMapCategory))->setExpanded(true);
            CTreeCtrl::ItemOf(hNative)->setExpanded(true);
            // If no child has this name, the selection is left alone and the kind check after the
            // loop reports it.
            for (HTREEITEM h = tree.GetChildItem(hNative); h != nullptr; h = tree.GetNextSiblingItem(h))
                if (tree.GetItemText(h) == "OrderToInvoice")
                    tree.SelectItem(h);
            ASSERT_EQ(b.GetItemKind(tree.GetSelectedItem()), Builder::KindNativeMap);
            b.GetFunctions().SetCurSel(0);
            Click(wnd, IDC_EB_INSERT_FUNCTION);
            subMap = Expression(wnd);
        })
        .Press(IDOK);
    ASSERT_EQ(builder.DoModal(), IDOK);

    EXPECT_EQ(roots,
              (std::vector<CString>{"Business Object", "Map", "Relationship", "String", "Execution Context", "Zuv"}));
    EXPECT_EQ(mapChildren, (std::vector<CString>{"Native Map"}));
    EXPECT_EQ(memberCaption, "Attributes:");
    EXPECT_EQ(functionCaption, "Business object functions:");
    EXPECT_TRUE(std::is_sorted(busObjs.begin(), busObjs.end()));
    EXPECT_EQ(std::count(busObjs.begin(), busObjs.end(), CString("Customer")), 1);
    // The kDummy entry must not be left among the children once the category has been unfolded.
    EXPECT_EQ(std::count(busObjs.begin(), busObjs.end(), CString(Builder::kDummy)), 0);
    // Equal counts show that unfolding a second time neither added the definitions again nor lost
    // any.
    EXPECT_EQ(nAgain, busObjs.size());
    EXPECT_EQ(members, (std::vector<CString>{"CustomerId", "Name"})) << "the first definition's attributes";
    // Guards the calls of front() below, since an early exit from the first step would leave
    // members empty.
    ASSERT_FALSE(members.empty());
    EXPECT_EQ(firstMember, members.front()) << "the first one selected";
    EXPECT_EQ(functions.front(), "busobj.getString(<2:String attribute>)");
    EXPECT_EQ(description,
              "String getString(<2:String attribute>)=The text value of an attribute of the business object");
    // The placeholder <2:String attribute> gives way to the selected member in quotes, here
    // "CustomerId", and the <<Expr>> marker follows the call.
    EXPECT_EQ(call, "busobj.getString(\"" + members.front() + "\") <<Expr>>");
    EXPECT_EQ(context, "ztGenericBO;strInitiator;");
    EXPECT_EQ(contextCaption, "Context variables:");
    EXPECT_EQ(contextFunctions, "");
    EXPECT_EQ(plus, " + <<Expr>>");
    EXPECT_NE(subMap.Find("runMap(\"OrderToInvoice\", \"ZtMap\""), -1) << subMap.GetString();
    // One insertion of a native map asks the server for the sub-map call exactly once.
    EXPECT_EQ(simharness::callCount("IcallSubMap"), 1);
    EXPECT_EQ(builder.m_strExpression, subMap);
}

TEST_F(ExpBuilderTest, AVerbFunctionOfADefinitionTakesTheVerbOrAnotherObjectsFromTheSetVerbDialog)
{
    StoreDefinitions();
    OpenSampleMap();
    // The expected texts start with ObjInvoice although the tree has the first server definition
    // selected: the variable comes from this attribute, not from the tree.
    CObjMapBODefAttr* pStreet = m_doc->Model().m_windows[2]->m_pDef->GetAttr(2); // ObjInvoice.Street
    struct Case {
        const char* what;
        bool bLiteral;
        const char* pszInserted; // empty: the set-verb dialog cancelled
    };
    const Case cases[] = {
        {"a literal verb", true, "ObjInvoice.setVerb(\"Update\") <<Expr>>"},
        {"another business object's verb", false, "ObjInvoice.setVerb(ObjOrder.getVerb())"},
        {"cancelled", true, ""},
    };
    // Each case gets its own builder and script, so no expression or leftover step carries over to
    // the next.
    for (const Case& c : cases) {
        Builder builder(m_frame, SHIPPED_API_FILE);
        builder.m_pAttr = pStreet;
        // Filled in window order. The set-verb dialog picks entry 0, which the second case expects
        // to be ObjOrder.
        for (const CBusObjWindowData* pWindow : m_doc->Model().m_windows)
            builder.m_busObjVariables.push_back(pWindow->m_pDef->GetVarName());
        CModalScript script;
        CString inserted;
        script.NextDialog()
            .Do([&](CWnd& wnd) {
                Builder& b = Of(wnd);
                const HTREEITEM hBusObj = b.GetCategoryItem(Builder::KindBusObjCategory);
                CTreeCtrl::ItemOf(hBusObj)->setExpanded(true);
                b.GetTree().SelectItem(b.GetTree().GetChildItem(hBusObj));
            })
            .SelectString(IDC_EB_FUNCTIONS, "busobj.setVerb(<1:String verb>)")
            .Press(IDC_EB_INSERT_FUNCTION)
            .Do([&](CWnd& wnd) { inserted = Expression(wnd); })
            .Press(IDOK);
        // The set-verb dialog opens while the builder's insert step is still running, so it is
        // scripted second and before DoModal. The step is held by reference so that the literal's
        // steps can be added only where the case needs them.
        CModalScript::Step& verb = script.NextDialog().Select(IDC_VERB_BUSOBJ, 0);
        if (c.bLiteral)
            verb.Check(IDC_VERB_LITERAL).SetText(IDC_VERB_TEXT, "Update");
        // An empty expected text stands for the cancelled case. The builder itself is still closed
        // with OK, and its expression must have stayed empty.
        verb.Press(*c.pszInserted != '\0' ? IDOK : IDCANCEL);
        ASSERT_EQ(builder.DoModal(), IDOK) << c.what;
        EXPECT_EQ(inserted, c.pszInserted) << c.what;
    }
}

// No dialog is scripted: the builder has to end with IDCANCEL by itself, after exactly one message
// box.
TEST_F(ExpBuilderTest, WithoutItsFunctionListTheBuilderSaysSoAndEnds)
{
    Builder builder(m_frame, "/nonexistent/api.txt");
    CModalScript script;
    EXPECT_EQ(builder.DoModal(), IDCANCEL);
    ASSERT_EQ(script.GetBoxes().size(), 1u);
    EXPECT_EQ(script.GetBoxes()[0].text, DllLoadString(IDS_EB_NO_API_FILE));
}

// Placeholders count from 1, so <1:...> takes "Customer" and <2:...> takes "Name".
TEST_F(ExpBuilderTest, ACallFillsItsNumberedPlaceholders)
{
    CStringArray args;
    args.Add("Customer");
    args.Add("Name");
    struct Case {
        const char* pszDeclaration;
        const char* pszPrefix;
        bool bMarker;
        const char* pszCall;
    };
    // A String placeholder is filled in quotes and an int one bare, as in substring("Customer",
    // Name). Number 3 has no argument among the two given, so its placeholder stays in the text.
    // The prefix goes in front of the declaration, and the marker is appended only when asked for.
    const Case cases[] = {
        {"busobj.getString(<2:String attribute>)", "", true, "busobj.getString(\"Name\") <<Expr>>"},
        {"setVerb(<1:String verb>)", "ObjOrder.", true, "ObjOrder.setVerb(\"Customer\") <<Expr>>"},
        {"zuv.format(<1:String pattern>, <3:Object value>)", "", false, "zuv.format(\"Customer\", <3:Object value>)"},
        {"string.substring(<1:String text>, <2:int begin>)", "", false, "string.substring(\"Customer\", Name)"},
        {"busobj.getVerb()", "", true, "busobj.getVerb() <<Expr>>"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Builder::BuildApiCall(args, c.pszDeclaration, c.pszPrefix, c.bMarker), c.pszCall) << c.pszDeclaration;
}

TEST_F(ExpBuilderTest, TheCodePaneTakesTheExpressionInPlaceOfItsSelection)
{
    OpenSampleMap();
    CObjMapBODefAttr* pAttr = m_doc->Model().m_windows.back()->m_pDef->GetAttr(0);
    ASSERT_NE(pAttr, nullptr);
    CFrmCode* pFrame = CFrmCode::Open(*pAttr, *m_doc, CRect(600, 100, 700, 118), m_frame);
    ASSERT_NE(pFrame, nullptr);
    CVwCode* pCode = pFrame->GetCodeView();
    pCode->GetCodeEdit().SetCode("x = OLD;");
    // In "x = OLD;" the positions 4 up to but not including 7 cover OLD, so the semicolon survives
    // and the result is "x = a + b;".
    pCode->GetCodeEdit().SetSel(4, 7);
    CModalScript script;
    // Scripted before the command is sent, because the builder runs modally inside that
    // SendMessage.
    script.NextDialog().SetText(IDC_EB_EXPRESSION, "a + b").Press(IDOK);
    pCode->SendMessage(WM_COMMAND, CVwCode::kIdExpressionBuilder);
    EXPECT_EQ(script.GetBoxes().size(), 0u) << "the shipped function list beside the program";
    EXPECT_EQ(pCode->GetText(), "x = a + b;");
    EXPECT_TRUE(pCode->IsModified());
    // The flag is cleared before CloseAll, so the pane is not closed with a pending edit.
    pFrame->GetCodeView()->SetModified(FALSE);
    CFrmCode::CloseAll();
    AfxPumpMessages();
}

} // namespace
} // namespace mapwrightclassic::apptests
