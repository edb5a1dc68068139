// Mapwright's helpers that stand on other libraries: the Adapterkit spec
// built from a definition the console gives, and the cancel check of long
// commands over QvCommon2's status window.
#include "docfixture_p.h"

#include "mapwrightdocres.h"

#include <mapwrightdoc/cmiscutils.h>
#include <mapwrightdoc/czthbxserver.h>

#include <adapterkit/boattrtype.h>
#include <adapterkit/busobjspec.h>
#include <adapterkit/busobjspecdirectory.h>
#include <adapterkit/qvversion.h>
#include <qvcommon2/dlgstatus.h>
#include <qvcommon2/statuswindow.h>
#include <srvlink2/crzbusobjdef.h>

#include <QAbstractButton>
#include <QTimer>

#include <string>

namespace {

using namespace mapwrighttest;
using mapwright::CMiscUtils;

// The spec of the fixture's Order: its name, the version asked for (or the
// kit's latest), its verb, and each attribute with its type number and texts.
TEST_F(DocTest, TheSpecOfADefinitionEntersTheDirectoryOnce)
{
    srvlink2::CRZBusObjDef* pDef = nullptr;
    ASSERT_TRUE(s_host->m_server.GetBusObjDef("Order", pDef));
    BusObjSpecDirectory* pDirectory = getTheBusObjSpecDirectory();
    pDirectory->deleteBusObj("Order", static_cast<const char*>(nullptr));
    ASSERT_EQ(pDirectory->find("Order"), nullptr);

    CMiscUtils::AddBOSpecToDirectory(pDef, nullptr);
    BusObjSpec* pSpec = pDirectory->find("Order");
    ASSERT_NE(pSpec, nullptr);
    EXPECT_STREQ(pSpec->getName(), "Order");
    const int nLatest = QvVersion::getLATEST();
    ASSERT_NE(pSpec->getVersion(), nullptr);
    EXPECT_EQ(pSpec->getVersion()->compareTo(QvVersion(nLatest, nLatest, nLatest)), 0);
    EXPECT_EQ(pSpec->getAppText(), nullptr);
    ASSERT_EQ(pSpec->verbsInOrder().size(), 1u);
    EXPECT_STREQ(pSpec->verbsInOrder()[0]->getVerb(), "Create");
    EXPECT_EQ(pSpec->verbsInOrder()[0]->getAppText(), nullptr);

    const struct {
        const char* name;
        int type;
        const char* typeName;
        bool key, required;
        int maxLength;
        const char* cardinality;
        const char* relation;
    } attrs[] = {
        {"Id", 5, "String", true, true, 10, "1", ""},
        {"Lines", 0, "OrderLine", false, false, 0, "n", "Containment"},
        {"Buyer", 0, "Customer", false, false, 0, "1", "Containment"},
        {"Total", 3, "Float", false, false, 0, "1", ""},
    };
    ASSERT_EQ(pSpec->getAttributeCount(), 4);
    for (int i = 0; i < 4; ++i) {
        const BOAttrType* pAttr = pSpec->getAttribute(i);
        ASSERT_NE(pAttr, nullptr);
        EXPECT_STREQ(pAttr->getName(), attrs[i].name);
        EXPECT_EQ(pAttr->getTypeNum(), attrs[i].type) << attrs[i].name;
        EXPECT_STREQ(pAttr->getTypeName(), attrs[i].typeName);
        EXPECT_EQ(pAttr->isKey(), attrs[i].key) << attrs[i].name;
        EXPECT_EQ(pAttr->isRequired(), attrs[i].required) << attrs[i].name;
        EXPECT_FALSE(pAttr->isForeignKey());
        EXPECT_EQ(pAttr->getMaxLength(), attrs[i].maxLength) << attrs[i].name;
        EXPECT_STREQ(pAttr->getCardinality(), attrs[i].cardinality);
        EXPECT_STREQ(pAttr->getRelationType() != nullptr ? pAttr->getRelationType() : "", attrs[i].relation);
        EXPECT_TRUE(pAttr->getIsRequiredServerBound());
    }
    EXPECT_TRUE(pSpec->getAttribute(1)->isMultipleCard());

    // A spec of that name is there: the new one is not entered.
    CMiscUtils::AddBOSpecToDirectory(pDef, "7.1");
    EXPECT_EQ(pDirectory->find("Order"), pSpec);

    // A version text given is the business-object type's version; the parts it
    // lacks are the kit's latest.
    pDirectory->deleteBusObj("Order", static_cast<const char*>(nullptr));
    CMiscUtils::AddBOSpecToDirectory(pDef, "7.1");
    pSpec = pDirectory->find("Order");
    ASSERT_NE(pSpec, nullptr);
    EXPECT_EQ(pSpec->getVersion()->compareTo(QvVersion(7, 1, nLatest)), 0);
    CMiscUtils::AddBOSpecToDirectory(nullptr, nullptr); // nothing to build: nothing happens
}

// The cancel check: a second of the window's messages, then the question
// when Cancel was pressed during it.
TEST_F(DocTest, PollCancelAsksOnlyWhenCancelWasPressed)
{
    const struct {
        bool press;
        int answer;
        bool stop;
        bool asked;
        bool stillCanceled;
    } cases[] = {
        {false, IDYES, false, false, false},
        {true, IDYES, true, true, true},
        {true, IDNO, false, true, false},
    };
    for (const auto& c : cases) {
        CStatusWindow status(nullptr, true, false);
        ASSERT_NE(status.GetDialog(), nullptr);
        s_host->m_lines.clear();
        CMessageBoxScript boxes;
        boxes.Answer(c.answer);
        if (c.press) {
            // Pressed while the check hands out the window's messages.
            auto* pButton = qobject_cast<QAbstractButton*>(status.GetDialog()->m_btnCancel.GetWidget());
            ASSERT_NE(pButton, nullptr);
            QTimer::singleShot(200, pButton, [pButton] { pButton->click(); });
        }
        EXPECT_EQ(mapwright::PollCancel(&status), c.stop) << c.press << " " << c.answer;
        ASSERT_EQ(boxes.GetCount(), c.asked ? 1 : 0);
        if (c.asked) {
            EXPECT_EQ(boxes.GetBoxes()[0].text, CMiscUtils::LoadResString(IDS_CONFIRM_CANCEL));
            EXPECT_EQ(boxes.GetBoxes()[0].type & MB_YESNO, static_cast<UINT>(MB_YESNO));
        }
        EXPECT_EQ(status.GetCanceled(), c.stillCanceled);
        const std::vector<std::string> expected =
            c.stop ? std::vector<std::string>{CMiscUtils::LoadResString(IDS_CANCELLED_BY_USER).GetString()}
                   : std::vector<std::string>{};
        EXPECT_EQ(s_host->m_lines, expected);
    }
    EXPECT_TRUE(mapwright::PollCancel(nullptr)); // no status window: stop
}

} // namespace
