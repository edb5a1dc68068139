// The define dialogs against a project's data manager on the stand-in
// console (fixtures/sysdesk/Orders): blank and empty names, names refused by
// their characters, names that exist already, and the accepted name without
// its trailing blanks.
#include "qvcommon2res.h"

#include <testsupport/standinconsole.h>

#include <qvcommon2/dlgdefine.h>
#include <qvcommon2/qvcommon2.h>

#include <afx/cmodalscript.h>
#include <srvlink2/cdatamanager.h>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

namespace {

using srvlink2::CDataManager;

enum class Kind { BusinessObject, Connector, Map, Template };

struct Outcome {
    INT_PTR result;
    CString name;
    size_t boxes;
    CString firstBox;
};

// Runs one define dialog of the kind with the name typed (nullptr: nothing typed) and OK pressed.
Outcome RunDefine(Kind kind, const char* typed, CDataManager* manager, _E_QvObjType type = static_cast<_E_QvObjType>(0))
{
    CModalScript script;
    const UINT edit = kind == Kind::Connector ? IDC_QV_DEF_CONN_NAME : IDC_QV_DEF_NAME;
    auto& step = script.NextDialog();
    if (typed != nullptr)
        step.SetText(edit, typed);
    step.Press(IDOK);
    CQvResourceSpan resources; // the host's resources in force hold the templates
    Outcome out{};
    switch (kind) {
    case Kind::BusinessObject: {
        CDlgBODefine dlg(manager);
        out.result = dlg.DoModal();
        out.name = dlg.m_strName;
        break;
    }
    case Kind::Connector: {
        CDlgConnectorDefine dlg(manager, type);
        out.result = dlg.DoModal();
        out.name = dlg.m_strName;
        break;
    }
    case Kind::Map: {
        CDlgMapDefine dlg(manager);
        out.result = dlg.DoModal();
        out.name = dlg.m_strName;
        break;
    }
    case Kind::Template: {
        CDlgTmplDefine dlg(manager);
        out.result = dlg.DoModal();
        out.name = dlg.m_strName;
        break;
    }
    }
    const auto boxes = script.GetBoxes();
    out.boxes = boxes.size();
    if (!boxes.empty())
        out.firstBox = boxes[0].text;
    return out;
}

class DefineDialogTest : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(testsupport::ConsoleEnvironment::IsRunning()); }
};

TEST_F(DefineDialogTest, NamesAreCheckedForCharactersAndAgainstTheProject)
{
    CDataManager* orders = CDataManager::InitInstance("Orders");
    CString templateExists;
    templateExists.Format(QvLoadString(IDS_QV_TMPL_EXISTS), "Fulfil");
    struct Case {
        const char* what;
        Kind kind;
        const char* typed;
        bool withManager;
        _E_QvObjType type;
        INT_PTR result;
        const char* name; // after IDOK
        size_t boxes;
        CString box; // empty: not compared (a message of the name check)
    };
    const Case cases[] = {
        {"empty before any edit",
         Kind::BusinessObject,
         nullptr,
         false,
         {},
         IDCANCEL,
         "",
         1,
         QvLoadString(IDS_QV_DEF_NO_NAME)},
        {"empty map", Kind::Map, nullptr, false, {}, IDCANCEL, "", 1, QvLoadString(IDS_QV_DEF_NO_NAME)},
        {"digit first", Kind::BusinessObject, "9Lives", false, {}, IDCANCEL, "", 1, ""},
        {"blank at the end", Kind::BusinessObject, "NewBo  ", true, {}, IDOK, "NewBo", 0, ""},
        {"existing business object",
         Kind::BusinessObject,
         "Customer",
         true,
         {},
         IDCANCEL,
         "",
         1,
         QvLoadString(IDS_QV_DEF_EXISTS)},
        {"no data manager", Kind::BusinessObject, "Customer", false, {}, IDOK, "Customer", 0, ""},
        {"existing map", Kind::Map, "Refund", true, {}, IDCANCEL, "", 1, QvLoadString(IDS_QV_DEF_EXISTS)},
        {"new map", Kind::Map, "Refund2", true, {}, IDOK, "Refund2", 0, ""},
        {"existing template", Kind::Template, "Fulfil", true, {}, IDCANCEL, "", 1, templateExists},
        {"existing map as connector type", Kind::Connector, "Refund", true, QVOBJ_MAP, IDCANCEL, "", 1,
         QvLoadString(IDS_QV_DEF_EXISTS)},
        {"no type: no duplicate test", Kind::Connector, "Refund", true, static_cast<_E_QvObjType>(0), IDOK, "Refund", 0,
         ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Outcome out = RunDefine(c.kind, c.typed, c.withManager ? orders : nullptr, c.type);
        EXPECT_EQ(out.result, c.result);
        ASSERT_EQ(out.boxes, c.boxes);
        if (!c.box.IsEmpty()) {
            EXPECT_EQ(out.firstBox, c.box);
        }
        if (c.result == IDOK) {
            EXPECT_EQ(std::string(out.name), c.name);
        }
    }
}

TEST_F(DefineDialogTest, BlankNameKeepsOkDisabledOnceEdited)
{
    CModalScript script;
    BOOL okWithBlanks = TRUE;
    BOOL okWithName = FALSE;
    script.NextDialog()
        .SetText(IDC_QV_DEF_NAME, "   ")
        .Do([&](CWnd& wnd) { okWithBlanks = wnd.GetDlgItem(IDOK)->IsWindowEnabled(); })
        .SetText(IDC_QV_DEF_NAME, "Order")
        .Do([&](CWnd& wnd) { okWithName = wnd.GetDlgItem(IDOK)->IsWindowEnabled(); })
        .Press(IDCANCEL);
    CQvResourceSpan resources;
    CDlgTmplDefine dlg;
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    EXPECT_FALSE(okWithBlanks);
    EXPECT_TRUE(okWithName);
}

} // namespace
