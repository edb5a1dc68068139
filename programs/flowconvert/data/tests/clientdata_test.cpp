// The two forms of a diagram's client data and the allow-list of classes.
#include <flowconvertdata/clientdata.h>
#include <flowconvertmodel/cscneditmodel.h>
#include <flowconvertmodel/cztsymbols.h>

#include <afx/msgboxscript.h>
#include <diagramkit/odcomponent.h>

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

// A component class of another module: registered, creatable, and not one
// of the converter's.
class CForeignSymbol : public CODSymbolComponent {
    // Runtime class data lets the archive name this class and create it again, so the refusal
    // tested below comes from the list and not from an unknown class.
    DECLARE_SERIAL(CForeignSymbol)
};
IMPLEMENT_SERIAL(CForeignSymbol, CODSymbolComponent, 1)

namespace {

using namespace flowconvert;

std::vector<BYTE> Bytes(const char* psz, size_t n)
{
    // The explicit length keeps a zero byte inside the data, which a string copy would stop at.
    return std::vector<BYTE>(psz, psz + n);
}

TEST(ClientDataTest, TheCurrentFormNeedsMoreThanItsHeadersText)
{
    // The string holds the 35 characters up to the zero; c_str() supplies that zero as the 36th
    // byte.
    const std::string header = kClientDataHeader;
    struct Case {
        std::vector<BYTE> data;
        bool bCurrent;
    };
    // In the 38-byte case an "x" stands where the zero would be, which shows that this byte is not
    // compared. The 36-byte block with another text is long enough and fails on its content alone.
    const Case cases[] = {
        {Bytes(header.c_str(), 35), false}, // the text alone is older data
        {Bytes(header.c_str(), 36), true},  // with its zero
        {Bytes((header + "xyz").c_str(), 38), true}, {Bytes("Orrisant Diagram File (AAA.000.002)", 36), false},
        {Bytes("SKETCHMILL OD1\n", 15), false},      {{}, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsCurrentForm(c.data.data(), c.data.size()), c.bCurrent) << c.data.size();
}

TEST(ClientDataTest, ADiagramComesBackFromItsCurrentForm)
{
    // Collects message boxes, so the count at the end shows that neither reading nor loading
    // reported anything.
    CMessageBoxScript boxes;
    CScnEditModel model;
    std::ifstream in(std::string(FLOWCONVERT_MODEL_FIXTURES) + "/basic.txt");
    model.ReadText(in);
    const std::vector<BYTE> data = WriteCurrentForm(model);
    // Strictly greater, because archive bytes must follow the header.
    ASSERT_GT(data.size(), kClientDataHeaderSize);
    EXPECT_EQ(std::memcmp(data.data(), kClientDataHeader, kClientDataHeaderSize), 0);
    CScnEditModel back;
    ASSERT_TRUE(ReadCurrentForm(back, data.data(), data.size()));
    EXPECT_EQ(std::string(back.DumpText()), std::string(model.DumpText()));
    // Checks that the component comes back as its own class and not merely as a base symbol.
    EXPECT_NE(dynamic_cast<CZTSymServiceCall*>(back.FindByID(3)), nullptr);
    EXPECT_EQ(boxes.GetCount(), 0);
}

TEST(ClientDataTest, AClassOffTheListRefusesTheBlock)
{
    CMessageBoxScript boxes;
    CScnEditModel model;
    std::istringstream in("#CStartSymbol\n*InstID:1\n");
    model.ReadText(in);
    // One component off the list beside an ordinary start node is enough to have the whole block
    // refused.
    auto* pForeign = new CForeignSymbol;
    pForeign->AddPort(CPoint(0, 0));
    model.InsertComponent(pForeign);
    std::vector<BYTE> data = WriteCurrentForm(model);
    CScnEditModel back;
    EXPECT_FALSE(ReadCurrentForm(back, data.data(), data.size()));
    // The start node, whose class is on the list, must not remain either.
    EXPECT_EQ(back.GetComponentCount(), 0);
    // Cut anywhere, the block is refused and leaves nothing.
    for (size_t n = kClientDataHeaderSize; n < data.size(); n += 97) {
        // The lengths tried are 36, 133, 230 and so on; the first leaves no archive byte after the
        // header. A fresh model for each cut keeps the results apart.
        CScnEditModel cut;
        EXPECT_FALSE(ReadCurrentForm(cut, data.data(), n)) << n;
        EXPECT_EQ(cut.GetComponentCount(), 0) << n;
    }
}

} // namespace
