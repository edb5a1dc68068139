// What the canvas saves after one fixed round of edits on each fixture of
// the model's tests: a block dropped, a constant given a value and linked
// to the block, a note written, the block moved with the arrow keys, a
// zoom there and back, a call deleted. The saved code unit, with the ids
// (new on every load) numbered in order of appearance, must be byte for
// byte the one kept in fixtures/canvasedits. With BW_CANVAS_EDITS_OUT
// naming a folder, the saves are also written there.
#include "canvastest_p.h"

#include <blockwright/cctrlconstant.h>
#include <blockwright/cctrltextnote.h>
#include <blockwright/cobjfunc.h>
#include <blockwright/objecttypes.h>

#include <afx/cedit.h>
#include <afx/winstyles.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>
#include <string>

namespace {

using namespace blockwright;
using blockwrighttest::CanvasTest;
using blockwrighttest::Settle;

// Every id attribute value and reference to one, renumbered "#1", "#2"...
// in the order the text first names them.
std::string NumberIds(const std::string& xml)
{
    const std::regex attr("(snp:(?:id|ref-var|masterId)=\")([^\"]*)\"");
    std::map<std::string, int> numbers;
    std::string out;
    auto last = xml.cbegin();
    for (auto it = std::sregex_iterator(xml.begin(), xml.end(), attr); it != std::sregex_iterator(); ++it) {
        const std::smatch& m = *it;
        out.append(last, m[0].first);
        const std::string id = m[2].str();
        const auto found = numbers.emplace(id, static_cast<int>(numbers.size()) + 1).first;
        out += m[1].str() + "#" + std::to_string(found->second) + "\"";
        last = m[0].second;
    }
    out.append(last, xml.cend());
    return out;
}

std::string ReadText(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

class CanvasEditsTest : public CanvasTest, public ::testing::WithParamInterface<const char*> {
protected:
    // The first object of a kind in the root code unit, in the order it holds them.
    CActivityObject* First(int nObjType)
    {
        const CActivityObjects& objects = m_pDoc->GetRootCodeUnit()->GetObjects();
        for (INT_PTR i = 0; i < objects.GetSize(); ++i)
            if (objects[i]->GetObjType() == nObjType)
                return objects[i];
        return nullptr;
    }
};

TEST_P(CanvasEditsTest, AFixedRoundOfEditsSavesTheSameBytes)
{
    ASSERT_TRUE(Open(CodeUnit(GetParam())));
    CActivityObject* pDeleted = First(OBJ_FUNC);

    auto* pBlock = dynamic_cast<CObjFunc*>(m_pCanvas->NewBlockAt("General/Math/Plus", POINT{400, 300}));
    ASSERT_NE(pBlock, nullptr);
    CObjParams inputs;
    pBlock->GetInputParams(inputs);
    ASSERT_GE(inputs.GetSize(), 1);

    CActivityObject* pConstant = m_pCanvas->NewConstantAt(POINT{40, 520});
    ASSERT_NE(pConstant, nullptr);
    auto* pConstantCtrl = dynamic_cast<CCtrlConstant*>(m_pCanvas->FindCtrl(pConstant->GetId()));
    ASSERT_NE(pConstantCtrl, nullptr);
    pConstantCtrl->GetValueEdit()->SetWindowText("42");
    EXPECT_FALSE(m_pCanvas->CreateLink(pConstant->GetId(), inputs[0]->GetId()).IsEmpty());

    CActivityObject* pNote = m_pCanvas->NewNoteAt(NOTE_COMMENT.GetOrdinal(), POINT{600, 40});
    ASSERT_NE(pNote, nullptr);
    auto* pNoteCtrl = dynamic_cast<CCtrlTextNote*>(m_pCanvas->FindCtrl(pNote->GetId()));
    ASSERT_NE(pNoteCtrl, nullptr);
    pNoteCtrl->GetEdit()->SetWindowText("Checked by hand");

    ASSERT_TRUE(m_pCanvas->SelectCtrl(m_pCanvas->FindCtrl(pBlock->GetId()), 2, false));
    for (const UINT nKey : {VK_RIGHT, VK_RIGHT, VK_RIGHT, VK_DOWN, VK_DOWN})
        m_pCanvas->MoveSelection(nKey);

    ASSERT_TRUE(m_pDoc->SetZoom(150));
    Settle();
    ASSERT_TRUE(m_pDoc->SetZoom(100));

    if (pDeleted != nullptr) {
        ASSERT_TRUE(m_pCanvas->SelectCtrl(m_pCanvas->FindCtrl(pDeleted->GetId()), 2, false));
        ASSERT_TRUE(m_pCanvas->CanDeleteSelection());
        m_pCanvas->DeleteSelection();
    }
    Settle();

    const std::string saved = NumberIds(Saved());
    const std::string name = std::filesystem::path(GetParam()).stem().string();
    if (const char* pszFolder = std::getenv("BW_CANVAS_EDITS_OUT"))
        std::ofstream(std::filesystem::path(pszFolder) / (name + ".xml"), std::ios::binary) << saved;
    const std::string expected =
        ReadText(std::filesystem::path(BLOCKWRIGHT_EDITOR_FIXTURES) / "canvasedits" / (name + ".xml"));
    ASSERT_FALSE(expected.empty()) << name;
    EXPECT_EQ(saved, expected);
}

INSTANTIATE_TEST_SUITE_P(Fixtures, CanvasEditsTest,
                         ::testing::Values("shipped_blocks.xml", "order_total.xml", "customer_fullname.xml",
                                           "link_cycle.xml", "equal_tops_link.xml"));

} // namespace
