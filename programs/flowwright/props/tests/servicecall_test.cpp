// The service-call and iterator pages in the node-property dialog on an
// open diagram: the ports and verbs of the template, the label box, the
// compensation, the Advanced dialog (kind of call, wait time-out,
// correlation set) run through modal scripts, the link label following
// the kind, and the iterator's loop refused without a condition.
#include "propstest_p.h"

#include <flowwrightdiagram/cflowwrightdoc.h>
#include <flowwrightmodel/cflowwrightmodel.h>
#include <flowwrightmodel/ctrigports.h>
#include <flowwrightmodel/cztsymbols.h>
#include <flowwrightmodel/czttemplatedom.h>
#include <flowwrightmodel/guirecords.h>
#include <flowwrightmodel/iztcomponent.h>
#include <flowwrightprops/ccomppropiterator.h>
#include <flowwrightprops/ccomppropservicecall.h>
#include <flowwrightprops/ccomppropsheet.h>
#include <flowwrightprops/cdlgnodeproperty.h>
#include <flowwrightprops/diagramcontrol.h>

#include "flowwrightpropsres.h"

#include <afx/carray.h>
#include <afx/ccombobox.h>
#include <afx/cmodalscript.h>
#include <afx/winmsg.h>
#include <diagramkit/odcontroller.h>

#include <gtest/gtest.h>

#include <QBrush>
#include <QColor>
#include <QComboBox>
#include <QTest>
#include <QWidget>

#include <memory>
#include <string>
#include <utility>

using namespace flowwright;
using namespace flowwrighttest;

namespace {

constexpr long kCallUID = 12; // the fixture's service call, "Ask"

// The template around the diagram: long-lived or not, two ports with their
// verbs, and variables of the types the pages offer.
// The fixture with empty template and GUI definitions, which the writers fill.
std::string TemplateText()
{
    std::string text = ReadFixture("diagram.ztt");
    const std::string strRoot = "<CollabTemplate Name=\"Orders\">";
    const size_t nAt = text.find(strRoot);
    if (nAt != std::string::npos)
        text.insert(nAt + strRoot.size(),
                    "\n<TemplateDefinition><Desc></Desc><Properties/><MinTransactionLevel Level=\"None\"/>"
                    "<Package></Package><GeneratedVars></GeneratedVars><BusObjRefs/></TemplateDefinition>"
                    "<GUITemplateDefinition><GUIProperties/><GUIImports/><GUIUserSection1/><GUIUserSection2/>"
                    "<GUIUserSection3/><GUIVariables/></GUITemplateDefinition>");
    const std::string strScenario = "DiagramRefGUI=\"GUI__Order\">";
    const size_t nScenario = text.find(strScenario);
    if (nScenario != std::string::npos)
        text.insert(nScenario + strScenario.size(), "\n<GUIDefinition><Desc></Desc><GUIUserSection1/><GUIUserSection2/>"
                                                    "<GUIVariables/></GUIDefinition>");
    return text;
}

void SetUpTemplate(CZTTemplateDOM& dom, bool bLongLived)
{
    // The note that the property values were made anew is answered.
    CModalScript script;
    CString strName, strDescription, strLevel, strPackage, strLongLived;
    dom.ReadTemplateDefinition(strName, strDescription, strLevel, strPackage, strLongLived);
    dom.WriteTemplateDefinition(strDescription, strLevel, strPackage, bLongLived ? "true" : "false");
    CTrigPorts ports;
    ports.AddPort("OrderPort", "Order");
    ports.AddVerb(0, "Create", kNoScenario);
    ports.AddVerb(0, "Retrieve", kNoScenario);
    ports.AddPort("Billing", "Invoice");
    ports.AddVerb(1, "Send", kNoScenario);
    dom.WritePorts(ports);
    CTabularImportArray imports;
    CTabularVariableArray variables;
    CString strSection1, strSection2, strSection3;
    dom.ReadGUITemplateDefinition(imports, variables, strSection1, strSection2, strSection3);
    struct Var {
        const char* pszType;
        const char* pszObjectType;
        const char* pszName;
    };
    for (const Var& v : {Var{"BusObj", "Order", "order"}, Var{"int", "", "count"}, Var{"long", "", "limit"},
                         Var{"boolean", "", "more"}, Var{"BusObj", "BusObjArray", "orders"}}) {
        CTabularVariable variable;
        variable.m_strVarType = v.pszType;
        variable.m_strObjectType = v.pszObjectType;
        variable.m_strVarName = v.pszName;
        variables.Add(variable);
    }
    dom.WriteGUITemplateDefinition(imports, variables, strSection1, strSection2, strSection3);
    // The scenario's own variable.
    CTabularVariableArray scenarioVariables;
    CTabularVariable step;
    step.m_strVarType = "short";
    step.m_strVarName = "step";
    scenarioVariables.Add(step);
    dom.WriteScenarioDefinition("Order", "", scenarioVariables, "");
    EXPECT_EQ(dom.IsLongLived(), bLongLived);
}

std::string Text(const CString& str)
{
    return str.GetString();
}

std::string ComboItems(CWnd& page, int nId)
{
    auto* pCombo = static_cast<CComboBox*>(page.GetDlgItem(nId));
    std::string strItems;
    for (int i = 0; i < pCombo->GetCount(); ++i) {
        CString strItem;
        pCombo->GetLBText(i, strItem);
        strItems += (i > 0 ? "," : "") + Text(strItem);
    }
    return strItems;
}

// A combo box item chosen as the user does, with the arrow keys from the
// top of the list.
void Choose(CWnd& page, int nId, const char* pszItem)
{
    auto* pCombo = static_cast<CComboBox*>(page.GetDlgItem(nId));
    const int nTarget = pCombo->FindStringExact(-1, pszItem);
    ASSERT_GE(nTarget, 0) << pszItem;
    QWidget* pWidget = pCombo->GetWidget();
    ASSERT_NE(pWidget, nullptr);
    QTest::keyClick(pWidget, Qt::Key_Home);
    for (int i = 0; i < pCombo->GetCount() && pCombo->GetCurSel() < nTarget; ++i)
        QTest::keyClick(pWidget, Qt::Key_Down);
    ASSERT_EQ(pCombo->GetCurSel(), nTarget) << pszItem;
}

// The correlation grid the dialog is given: its pairs as set, or those the
// test puts in.
class CFixedGrid : public ICorrelationGrid {
public:
    explicit CFixedGrid(CCorrelationAttributeArray pairs) : m_pairs(std::move(pairs)) {}
    void Attach(CWnd&, int, const CString&) override {}
    void SetCorrelationAttributes(const CString&, const CCorrelationAttributeArray&) override {}
    void GetCorrelationAttributes(CCorrelationAttributeArray& pairs) override { pairs = m_pairs; }

private:
    CCorrelationAttributeArray m_pairs;
};

struct CallDiagram {
    DiagramWindows w;
    CFlowwrightDoc* pDoc = nullptr;
    CODController* pController = nullptr;
    CDlgNodeProperty* pDlg = nullptr;
    CZTSymServiceCall* pCall = nullptr;

    explicit CallDiagram(bool bLongLived = true) : w(TemplateText())
    {
        SetUpTemplate(w.host.m_dom, bLongLived);
        pDoc = w.Open("templates\\Order");
        pController = pDoc != nullptr ? DiagramWindows::ControllerOf(pDoc) : nullptr;
        pDlg = w.pNodeProperty.get();
        pCall = pDoc != nullptr ? dynamic_cast<CZTSymServiceCall*>(WithUID(pDoc, kCallUID)) : nullptr;
    }
    void Show() { pDlg->ShowComponent(pCall, true, false, pController); }
    CCompPropPageServiceCall& Page()
    {
        return *dynamic_cast<CCompPropPageServiceCall*>(pDlg->GetSheet()->GetCompPage(kPageServiceCall));
    }
};

TEST(ServiceCallPage, OffersTheTemplatePortsAndVerbsAndLabelsTheCall)
{
    CallDiagram d;
    ASSERT_NE(d.pCall, nullptr);
    d.Show();
    ASSERT_EQ(d.pDlg->GetActivePagePosition(), kPageServiceCall);
    CCompPropPageServiceCall& page = d.Page();
    EXPECT_EQ(ComboItems(page, IDC_SC_REG_PORT), "OrderPort,Billing");
    EXPECT_EQ(ComboItems(page, IDC_SC_CMP_PORT), "OrderPort,Billing");
    EXPECT_EQ(ItemText(page, IDC_SC_REG_PORT), "OrderPort");
    EXPECT_EQ(ComboItems(page, IDC_SC_REG_VERB), "Create,Retrieve");
    EXPECT_EQ(ItemText(page, IDC_SC_REG_VERB), "Retrieve");
    // The business-object variables, a choice per port, the triggering one last.
    EXPECT_EQ(ComboItems(page, IDC_SC_REG_BUSOBJ), "order,orders,OrderPortBusObj,BillingBusObj,triggeringBusObj");
    EXPECT_EQ(ItemText(page, IDC_SC_REG_BUSOBJ), "Order");
    // The triggering business object in blue, the others in the list's colour.
    for (int nId : {IDC_SC_REG_BUSOBJ, IDC_SC_CMP_BUSOBJ}) {
        auto* pBox = qobject_cast<QComboBox*>(page.GetDlgItem(nId)->GetWidget());
        ASSERT_NE(pBox, nullptr);
        EXPECT_EQ(pBox->itemData(4, Qt::ForegroundRole).value<QBrush>().color(), QColor(0, 0, 255));
        EXPECT_FALSE(pBox->itemData(0, Qt::ForegroundRole).isValid());
    }
    // No compensation: its choices are off until the box is ticked.
    EXPECT_EQ(page.IsDlgButtonChecked(IDC_SC_CMP_CHECK), 0u);
    EXPECT_TRUE(page.GetDlgItem(IDC_SC_CMP_CHECK)->IsWindowEnabled());
    EXPECT_FALSE(page.GetDlgItem(IDC_SC_CMP_PORT)->IsWindowEnabled());
    EXPECT_FALSE(d.pDlg->Apply(false));

    // The label box follows the port and verb chosen; a port keeps a verb it has.
    Choose(page, IDC_SC_REG_VERB, "Create");
    EXPECT_EQ(ItemText(*d.pDlg, IDC_NODE_LABEL), "OrderPort.Create");
    Choose(page, IDC_SC_REG_PORT, "Billing");
    EXPECT_EQ(ComboItems(page, IDC_SC_REG_VERB), "Send");
    EXPECT_EQ(ItemText(page, IDC_SC_REG_VERB), "");
    EXPECT_EQ(ItemText(*d.pDlg, IDC_NODE_LABEL), "");
    Choose(page, IDC_SC_REG_VERB, "Send");
    EXPECT_EQ(ItemText(*d.pDlg, IDC_NODE_LABEL), "Billing.Send");

    // Compensation ticked: asking reports a change and leaves the call alone.
    Click(page, IDC_SC_CMP_CHECK);
    EXPECT_TRUE(page.GetDlgItem(IDC_SC_CMP_PORT)->IsWindowEnabled());
    Choose(page, IDC_SC_CMP_PORT, "OrderPort");
    EXPECT_EQ(ComboItems(page, IDC_SC_CMP_VERB), "Create,Retrieve");
    Choose(page, IDC_SC_CMP_VERB, "Create");
    page.SetDlgItemText(IDC_SC_CMP_BUSOBJ, "triggeringBusObj");
    EXPECT_TRUE(d.pDlg->Apply(false));
    EXPECT_EQ(Text(d.pCall->m_strCmpPort), "");
    EXPECT_TRUE(d.pDlg->Apply(true));
    EXPECT_EQ(Text(d.pCall->m_strRegPort), "Billing");
    EXPECT_EQ(Text(d.pCall->m_strRegVerb), "Send");
    EXPECT_EQ(Text(d.pCall->GetLabel()), "Billing.Send");
    EXPECT_EQ(Text(d.pCall->m_strCmpPort), "OrderPort");
    EXPECT_EQ(Text(d.pCall->m_strCmpVerb), "Create");
    EXPECT_EQ(Text(d.pCall->m_strCmpBusObj), "triggeringBusObj");
    EXPECT_TRUE(d.pDoc->IsModified());
    EXPECT_FALSE(d.pDlg->Apply(false));
    EXPECT_TRUE(SavePicture(*d.pDlg, "flowwright-service-call-page"));

    // Unticked and stored: the three texts go.
    Click(page, IDC_SC_CMP_CHECK);
    EXPECT_TRUE(d.pDlg->Apply(true));
    EXPECT_EQ(Text(d.pCall->m_strCmpPort), "");
    EXPECT_EQ(Text(d.pCall->m_strCmpVerb), "");
    EXPECT_EQ(Text(d.pCall->m_strCmpBusObj), "");
}

TEST(ServiceCallPage, InboundWithoutCorrelationAttributesIsRefused)
{
    struct Case {
        const char* pszName;
        bool bTickCorrelation;
        bool bGridPair; // the grid holds one pair
        bool bAccepted;
    };
    const Case cases[] = {
        {"no correlation set", false, false, false},
        {"a set without attributes", true, false, false},
        {"a set with an attribute", true, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszName);
        CallDiagram d;
        ASSERT_NE(d.pCall, nullptr);
        const CCorrelationAttributeArray pairs =
            c.bGridPair ? CCorrelationAttributeArray{{"OrderId", "orderId"}} : CCorrelationAttributeArray{};
        auto previous =
            CAdvancedServiceCallPropDlg::SetGridFactory([pairs] { return std::make_unique<CFixedGrid>(pairs); });
        d.Show();
        CCompPropPageServiceCall& page = d.Page();
        CModalScript script;
        script.Answer(IDOK);
        auto& step = script.NextDialog().Check(IDC_SCA_INBOUND);
        if (c.bTickCorrelation)
            step.Check(IDC_SCA_CORR_USED);
        step.Do([&c](CWnd& dlg) {
            // Inbound: the correlation is never initialised by the call.
            EXPECT_FALSE(dlg.GetDlgItem(IDC_SCA_CORR_INIT)->IsWindowEnabled());
            EXPECT_EQ(dlg.GetDlgItem(IDC_SCA_GRID)->IsWindowEnabled() != FALSE, c.bTickCorrelation);
        });
        step.Press(IDOK);
        Click(page, IDC_SC_ADVANCED);
        CAdvancedServiceCallPropDlg::SetGridFactory(std::move(previous));
        ASSERT_EQ(script.GetDialogs().size(), 1u);
        EXPECT_EQ(script.GetDialogs()[0].result, c.bAccepted ? IDOK : IDCANCEL);
        if (c.bAccepted) {
            EXPECT_TRUE(script.GetBoxes().empty());
            EXPECT_EQ(page.GetCallKind(), CZTSymServiceCall::kCallInbound);
            // An inbound call has no compensation.
            EXPECT_FALSE(page.GetDlgItem(IDC_SC_CMP_CHECK)->IsWindowEnabled());
            EXPECT_TRUE(d.pDlg->Apply(true));
            EXPECT_EQ(d.pCall->m_nCallKind, CZTSymServiceCall::kCallInbound);
            ASSERT_EQ(d.pCall->m_correlation.size(), 1u);
            EXPECT_EQ(Text(d.pCall->m_correlation[0].m_strAttribute), "OrderId");
            EXPECT_EQ(Text(d.pCall->GetLinkLabel()), "ask");
        } else {
            ASSERT_EQ(script.GetBoxes().size(), 1u);
            EXPECT_EQ(Text(script.GetBoxes()[0].text), Text(PropsText(IDS_SC_INBOUND_NEEDS_CORRELATION)));
            EXPECT_EQ(page.GetCallKind(), CZTSymServiceCall::kCallSync);
            EXPECT_FALSE(d.pDlg->Apply(false));
        }
    }
}

TEST(ServiceCallPage, ConstantWaitTimeOutIsStoredInMinutes)
{
    CallDiagram d;
    ASSERT_NE(d.pCall, nullptr);
    d.Show();
    CCompPropPageServiceCall& page = d.Page();
    // The fixture's 30 minutes are shown as 0 days, 0 hours, 30 minutes.
    d.pCall->m_nWaitTimeOutType = CZTSymServiceCall::kTimeOutConstant;
    d.pCall->m_strWaitTimeOut = "90";
    d.Show();
    CModalScript script;
    script.NextDialog()
        .Do([](CWnd& dlg) {
            EXPECT_EQ(dlg.IsDlgButtonChecked(IDC_SCA_WAIT_USED), 1u);
            EXPECT_EQ(ItemText(dlg, IDC_SCA_DAYS), "0");
            EXPECT_EQ(ItemText(dlg, IDC_SCA_HOURS), "1");
            EXPECT_EQ(ItemText(dlg, IDC_SCA_MINUTES), "30");
            EXPECT_TRUE(dlg.GetDlgItem(IDC_SCA_DAYS)->IsWindowEnabled());
            EXPECT_TRUE(SavePicture(dlg, "flowwright-service-call-advanced"));
        })
        .SetText(IDC_SCA_DAYS, "1")
        .SetText(IDC_SCA_HOURS, "2")
        .SetText(IDC_SCA_MINUTES, "3")
        .Press(IDOK);
    // Out of range: the dialog stays.
    script.NextDialog().SetText(IDC_SCA_HOURS, "24").Press(IDOK);
    Click(page, IDC_SC_ADVANCED);
    EXPECT_EQ(Text(page.GetWaitValue()), "1563");
    EXPECT_TRUE(d.pDlg->Apply(true));
    EXPECT_EQ(Text(d.pCall->m_strWaitTimeOut), "1563");
    EXPECT_EQ(d.pCall->m_nWaitTimeOutType, CZTSymServiceCall::kTimeOutConstant);
    Click(page, IDC_SC_ADVANCED);
    ASSERT_EQ(script.GetDialogs().size(), 2u);
    EXPECT_EQ(script.GetDialogs()[1].result, IDCANCEL);
    EXPECT_EQ(Text(d.pCall->m_strWaitTimeOut), "1563");
}

TEST(ServiceCallPage, WithoutLongLivedTemplateTheWaitIsNotUsed)
{
    CallDiagram d(false);
    ASSERT_NE(d.pCall, nullptr);
    d.pCall->m_nCallKind = CZTSymServiceCall::kCallInbound;
    d.pCall->m_strCmpPort = "OrderPort";
    d.pCall->m_strCmpVerb = "Create";
    d.Show();
    // An inbound call has no compensation: not shown, and emptied when stored.
    EXPECT_EQ(d.Page().IsDlgButtonChecked(IDC_SC_CMP_CHECK), 0u);
    EXPECT_FALSE(d.Page().GetDlgItem(IDC_SC_CMP_CHECK)->IsWindowEnabled());
    EXPECT_EQ(ItemText(d.Page(), IDC_SC_CMP_PORT), "");
    CModalScript script;
    script.NextDialog()
        .Do([](CWnd& dlg) {
            // No kind fits an inbound call here.
            for (int nId : {IDC_SCA_SYNC, IDC_SCA_OUTBOUND, IDC_SCA_INBOUND})
                EXPECT_EQ(dlg.IsDlgButtonChecked(nId), 0u) << nId;
            for (int nId : {IDC_SCA_INBOUND, IDC_SCA_WAIT_USED, IDC_SCA_CORR_USED, IDC_SCA_GRID})
                EXPECT_FALSE(dlg.GetDlgItem(nId)->IsWindowEnabled()) << nId;
        })
        .Press(IDOK);
    Click(d.Page(), IDC_SC_ADVANCED);
    EXPECT_TRUE(d.pDlg->Apply(true));
    EXPECT_EQ(d.pCall->m_nCallKind, CZTSymServiceCall::kCallSync);
    EXPECT_EQ(Text(d.pCall->m_strWaitTimeOut), "0");
    EXPECT_EQ(d.pCall->m_nWaitTimeOutType, CZTSymServiceCall::kTimeOutNotUsed);
    EXPECT_EQ(Text(d.pCall->m_strCmpPort), "");
    EXPECT_EQ(Text(d.pCall->m_strCmpVerb), "");
}

TEST(ServiceCallPage, KindOfCallRelabelsOnlyADefaultLinkLabel)
{
    struct Case {
        const char* pszLabel;
        const char* pszExpected;
    };
    const std::string strSync = Text(PropsText(IDS_SC_LABEL_SYNC));
    const std::string strOutbound = Text(PropsText(IDS_SC_LABEL_OUTBOUND));
    const Case cases[] = {
        {strOutbound.c_str(), strSync.c_str()},
        {"OUTBOUND CALL", strSync.c_str()}, // case is ignored
        {"ask", "ask"},                     // typed by the user
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszLabel);
        CallDiagram d;
        ASSERT_NE(d.pCall, nullptr);
        d.pCall->m_nCallKind = CZTSymServiceCall::kCallOutbound;
        d.pCall->SetLinkLabel(c.pszLabel);
        d.Show();
        CModalScript script;
        script.NextDialog()
            .Do([](CWnd& dlg) {
                EXPECT_EQ(dlg.IsDlgButtonChecked(IDC_SCA_OUTBOUND), 1u);
                // An outbound call does not wait.
                EXPECT_FALSE(dlg.GetDlgItem(IDC_SCA_WAIT_USED)->IsWindowEnabled());
            })
            .Check(IDC_SCA_SYNC)
            .Press(IDOK);
        Click(d.Page(), IDC_SC_ADVANCED);
        EXPECT_EQ(d.Page().GetCallKind(), CZTSymServiceCall::kCallSync);
        EXPECT_TRUE(d.pDlg->Apply(true));
        EXPECT_EQ(d.pCall->m_nCallKind, CZTSymServiceCall::kCallSync);
        EXPECT_EQ(Text(d.pCall->GetLinkLabel()), c.pszExpected);
    }
}

TEST(ServiceCallPage, ClosingTheAdvancedDialogWithChangesAsks)
{
    struct Case {
        int nAnswer;
        int nResult;
        int nKind; // the page's kind afterwards
    };
    const Case cases[] = {
        {IDYES, IDOK, CZTSymServiceCall::kCallOutbound},
        {IDNO, IDCANCEL, CZTSymServiceCall::kCallSync},
        {IDCANCEL, IDCANCEL, CZTSymServiceCall::kCallSync}, // stays open until the script ends it
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.nAnswer);
        CallDiagram d;
        ASSERT_NE(d.pCall, nullptr);
        d.Show();
        CModalScript script;
        script.Answer(c.nAnswer);
        script.NextDialog().Check(IDC_SCA_OUTBOUND).Do([](CWnd& dlg) { dlg.SendMessage(WM_CLOSE); });
        Click(d.Page(), IDC_SC_ADVANCED);
        ASSERT_EQ(script.GetBoxes().size(), 1u);
        EXPECT_EQ(Text(script.GetBoxes()[0].text), Text(PropsText(IDS_SC_UNSAVED)));
        ASSERT_EQ(script.GetDialogs().size(), 1u);
        EXPECT_EQ(script.GetDialogs()[0].result, c.nResult);
        EXPECT_EQ(d.Page().GetCallKind(), c.nKind);
    }
}

TEST(ServiceCallPage, ClosingTheAdvancedDialogWithoutChangesAsksNothing)
{
    CallDiagram d;
    ASSERT_NE(d.pCall, nullptr);
    d.Show();
    CModalScript script;
    script.NextDialog().Do([](CWnd& dlg) { dlg.SendMessage(WM_CLOSE); }).Check(IDC_SCA_OUTBOUND).Press(IDOK);
    Click(d.Page(), IDC_SC_ADVANCED);
    EXPECT_TRUE(script.GetBoxes().empty());
    ASSERT_EQ(script.GetDialogs().size(), 1u);
    EXPECT_EQ(script.GetDialogs()[0].result, IDCANCEL);
    EXPECT_EQ(d.Page().GetCallKind(), CZTSymServiceCall::kCallSync);
}

TEST(ServiceCallPage, AdvancedDialogHasAMinimumSize)
{
    CallDiagram d;
    ASSERT_NE(d.pCall, nullptr);
    d.Show();
    CModalScript script;
    script.NextDialog()
        .Do([](CWnd& dlg) {
            MINMAXINFO info{};
            dlg.SendMessage(WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&info));
            EXPECT_EQ(info.ptMinTrackSize.x, 340);
            EXPECT_EQ(info.ptMinTrackSize.y, 400);
        })
        .Press(IDCANCEL);
    Click(d.Page(), IDC_SC_ADVANCED);
    EXPECT_FALSE(d.pDlg->Apply(false));
}

// ---- the iterator page ----

struct IteratorDiagram : CallDiagram {
    CZTSymIterator* pIterator = nullptr;
    IteratorDiagram()
    {
        CFlowwrightModel* pModel = diagramcontrol::GetModel(pController);
        if (pModel == nullptr)
            return;
        const CString texts[5] = {"item", "", "count", "more", "count++"};
        pIterator = dynamic_cast<CZTSymIterator*>(
            pModel->AddIteratorNode(40, "Loop", "", CRect(420, 300, 490, 354), nullptr, "Loop", texts));
    }
    void Show() { pDlg->ShowComponent(pIterator, true, false, pController); }
    CCompPropPageIterator& Page()
    {
        return *dynamic_cast<CCompPropPageIterator*>(pDlg->GetSheet()->GetCompPage(kPageIterator));
    }
};

TEST(IteratorPage, LoopWithoutConditionIsNotStored)
{
    IteratorDiagram d;
    ASSERT_NE(d.pIterator, nullptr);
    d.Show();
    ASSERT_EQ(d.pDlg->GetActivePagePosition(), kPageIterator);
    CCompPropPageIterator& page = d.Page();
    EXPECT_EQ(page.IsDlgButtonChecked(IDC_IT_TYPE_LOOP), 1u);
    EXPECT_EQ(ComboItems(page, IDC_IT_START), "count,limit,step");
    EXPECT_EQ(ComboItems(page, IDC_IT_CONDITION), "more");
    EXPECT_EQ(ItemText(page, IDC_IT_START), "count");
    // A loop's iterator variable is emptied in an editable page.
    EXPECT_EQ(ItemText(page, IDC_IT_VARIABLE), "");
    EXPECT_FALSE(page.GetDlgItem(IDC_IT_VARIABLE)->IsWindowEnabled());
    EXPECT_TRUE(SavePicture(*d.pDlg, "flowwright-iterator-page"));

    page.SetDlgItemText(IDC_IT_CONDITION, "  ");
    page.SetDlgItemText(IDC_IT_INCREMENT, "count += 2");
    CModalScript script;
    script.Answer(IDOK);
    Click(*d.pDlg, IDC_NODE_APPLY);
    ASSERT_EQ(script.GetBoxes().size(), 1u);
    EXPECT_EQ(Text(script.GetBoxes()[0].text), Text(PropsText(IDS_IT_NO_CONDITION)));
    EXPECT_EQ(Text(d.pIterator->m_strCondition), "more");
    EXPECT_EQ(Text(d.pIterator->m_strIncrement), "count++");
    EXPECT_EQ(Text(d.pIterator->m_strIteratorVariable), "item");
    // The user's input stays; with a condition the loop is stored.
    EXPECT_EQ(ItemText(page, IDC_IT_INCREMENT), "count += 2");
    page.SetDlgItemText(IDC_IT_CONDITION, "more");
    Click(*d.pDlg, IDC_NODE_APPLY);
    EXPECT_EQ(script.GetBoxes().size(), 1u);
    EXPECT_EQ(Text(d.pIterator->m_strIncrement), "count += 2");
    EXPECT_EQ(Text(d.pIterator->m_strIteratorVariable), "");
}

TEST(IteratorPage, ValidatesTheLoopFieldsInOrder)
{
    struct Case {
        const char* pszStart;
        const char* pszCondition;
        const char* pszIncrement;
        UINT nMessage; // 0: accepted
    };
    const Case cases[] = {
        {"", "", "", IDS_IT_NO_START},
        {"count", "", "", IDS_IT_NO_CONDITION},
        {"count", "more", " ", IDS_IT_NO_INCREMENT},
        {"count", "more", "count++", 0},
    };
    IteratorDiagram d;
    ASSERT_NE(d.pIterator, nullptr);
    d.Show();
    CCompPropPageIterator& page = d.Page();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.pszStart) + "|" + c.pszCondition + "|" + c.pszIncrement);
        page.SetDlgItemText(IDC_IT_START, c.pszStart);
        page.SetDlgItemText(IDC_IT_CONDITION, c.pszCondition);
        page.SetDlgItemText(IDC_IT_INCREMENT, c.pszIncrement);
        CModalScript script;
        script.Answer(IDOK);
        EXPECT_EQ(page.ValidateLoop(), c.nMessage == 0);
        if (c.nMessage == 0) {
            EXPECT_TRUE(script.GetBoxes().empty());
        } else {
            ASSERT_EQ(script.GetBoxes().size(), 1u);
            EXPECT_EQ(Text(script.GetBoxes()[0].text), Text(PropsText(c.nMessage)));
        }
    }
    // Another type is never checked.
    page.SetDlgItemText(IDC_IT_START, "");
    Click(page, IDC_IT_TYPE_ATTRIBUTE);
    EXPECT_TRUE(page.ValidateLoop());
}

TEST(IteratorPage, SwitchingTypesStoresTheFittingObjectAndEmptiesTheLoop)
{
    IteratorDiagram d;
    ASSERT_NE(d.pIterator, nullptr);
    d.Show();
    CCompPropPageIterator& page = d.Page();
    // Business objects: the array combo's text is the object, even untouched.
    Click(page, IDC_IT_TYPE_BUSOBJ);
    EXPECT_TRUE(page.GetDlgItem(IDC_IT_VARIABLE)->IsWindowEnabled());
    EXPECT_TRUE(page.GetDlgItem(IDC_IT_OBJECT_BUSOBJ)->IsWindowEnabled());
    EXPECT_FALSE(page.GetDlgItem(IDC_IT_START)->IsWindowEnabled());
    // "orders" is a BusObj holding a BusObjArray: offered in both lists.
    EXPECT_EQ(ComboItems(page, IDC_IT_OBJECT_ATTRIBUTE), "order,orders");
    EXPECT_EQ(ComboItems(page, IDC_IT_OBJECT_BUSOBJ), "orders");
    d.pIterator->m_strObject = "old";
    page.SetDlgItemText(IDC_IT_VARIABLE, "each");
    EXPECT_TRUE(d.pDlg->Apply(true));
    EXPECT_EQ(d.pIterator->m_nType, CZTSymIterator::kTypeBusObj);
    EXPECT_EQ(Text(d.pIterator->m_strObject), "");
    EXPECT_EQ(Text(d.pIterator->m_strIteratorVariable), "each");
    EXPECT_EQ(Text(d.pIterator->m_strStart), "");
    EXPECT_EQ(Text(d.pIterator->m_strCondition), "");
    EXPECT_EQ(Text(d.pIterator->m_strIncrement), "");
    EXPECT_FALSE(d.pDlg->Apply(false));

    // Nothing of the former iterator stays in the page.
    CZTSymIterator attributes;
    attributes.m_strObject = "order";
    page.LoadComponent(false, &attributes);
    EXPECT_EQ(ItemText(page, IDC_IT_OBJECT_ATTRIBUTE), "order");
    EXPECT_EQ(ItemText(page, IDC_IT_OBJECT_BUSOBJ), "");
    EXPECT_EQ(ItemText(page, IDC_IT_VARIABLE), "");
    EXPECT_EQ(ItemText(page, IDC_IT_START), "");

    // Read only: a loop keeps its variable on show, disabled.
    CZTSymIterator loop;
    loop.m_nType = CZTSymIterator::kTypeLoop;
    loop.m_strIteratorVariable = "kept";
    page.LoadComponent(true, &loop);
    EXPECT_EQ(ItemText(page, IDC_IT_VARIABLE), "kept");
    EXPECT_FALSE(page.GetDlgItem(IDC_IT_VARIABLE)->IsWindowEnabled());
    EXPECT_FALSE(page.GetDlgItem(IDC_IT_START)->IsWindowEnabled());
}

} // namespace
