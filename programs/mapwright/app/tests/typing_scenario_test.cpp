// Typing on a real display: every printable ASCII character, typed through
// the X server's keyboard (xdotool type) into the real program's edit, rich
// edit, grid cell and Blockwright's code view, arrives there whole. A key is
// never taken for another whose code is the character's ASCII code ('.' for
// Delete, '-' for Insert, '(' for Down), which the windows' accelerators and
// cell controls would act on instead of typing the character.
#include "scenariofixture.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

namespace {

using namespace mwscenario;

std::string EveryPrintableCharacter()
{
    std::string text;
    for (char c = ' '; c <= '~'; ++c)
        text += c;
    return text;
}

class TypingScenarioTest : public ScenarioTest {
protected:
    // Types the text through the keyboard, a few characters at a time.
    void TypeInChunks(const std::string& text)
    {
        constexpr size_t kChunk = 24;
        for (size_t i = 0; i < text.size(); i += kChunk)
            ASSERT_TRUE(m_pPerson->Type(text.substr(i, kChunk)));
        std::this_thread::sleep_for(milliseconds(300));
    }
    // What the widget with the keyboard holds on the caret's line.
    std::string CaretLine()
    {
        std::vector<std::string> lines;
        if (!m_pRun->Ask("caretline", &lines))
            return "<no answer>";
        for (const std::string& line : lines)
            if (line.rfind("caretline\t", 0) == 0 && line.find('\t', 10) != std::string::npos)
                return line.substr(line.find('\t', 10) + 1);
        return "<no widget has the keyboard>";
    }
    // The value of a canvas grid's row whose value ends with ".<attribute>".
    std::string RowValue(const std::string& var, const std::string& attribute)
    {
        std::vector<std::string> rows;
        if (!m_pRun->Ask("rows " + var, &rows))
            return "";
        const std::string suffix = "." + attribute;
        for (const std::string& r : rows)
            if (r.rfind("row\t", 0) == 0 && r.size() > suffix.size() &&
                r.compare(r.size() - suffix.size(), suffix.size(), suffix) == 0)
                return r.substr(r.find('\t', 4) + 1);
        return "";
    }
};

TEST_F(TypingScenarioTest, EveryPrintableCharacterTypedArrivesWhole)
{
    const std::string text = EveryPrintableCharacter();
    ASSERT_TRUE(StartProgram()) << (m_pRun ? m_pRun->Text() + m_pRun->Stdout() : "");
    ASSERT_NO_FATAL_FAILURE(FocusMain());
    ASSERT_NO_FATAL_FAILURE(CreateMapWithWizard("Typing"));
    ASSERT_TRUE(DragMapping("Customer.Id", "Order.Id"));
    const std::string row = RowValue("Order", "Id");
    ASSERT_FALSE(row.empty()) << m_pRun->Text();
    int x = 0, y = 0;

    // A grid cell: the comment of Order.Id, clicked and typed into.
    ASSERT_TRUE(PlaceCentre("cell Order 4 " + row, "cell", x, y)) << m_pRun->Text();
    ASSERT_TRUE(m_pPerson->Click(x, y));
    ASSERT_NO_FATAL_FAILURE(TypeInChunks(text));
    Shot("typed-grid-cell");
    EXPECT_EQ(CaretLine(), text) << "a grid cell";
    ASSERT_TRUE(m_pPerson->Key("Escape"));

    // An edit: the find bar's text, the bar shown through View > Find Bar.
    ASSERT_TRUE(m_pPerson->Key("alt+v"));
    std::this_thread::sleep_for(milliseconds(300));
    ASSERT_TRUE(m_pPerson->Key("f"));
    std::this_thread::sleep_for(milliseconds(300));
    ASSERT_TRUE(PlaceCentre("place findtext", "place", x, y)) << m_pRun->Text();
    ASSERT_TRUE(m_pPerson->Click(x, y));
    ASSERT_NO_FATAL_FAILURE(TypeInChunks(text));
    Shot("typed-edit");
    EXPECT_EQ(CaretLine(), text) << "an edit";

    // A rich edit: a line of its own at the end of the output window.
    int left = 0, top = 0, width = 0, height = 0;
    ASSERT_TRUE(PlaceRect("place output", "place", left, top, width, height)) << m_pRun->Text();
    ASSERT_TRUE(m_pPerson->Click(left + width / 2, top + height / 2));
    ASSERT_TRUE(m_pPerson->Key("ctrl+End"));
    ASSERT_TRUE(m_pPerson->Key("Return"));
    ASSERT_NO_FATAL_FAILURE(TypeInChunks(text));
    Shot("typed-rich-edit");
    EXPECT_EQ(CaretLine(), text) << "a rich edit";

    // Blockwright's code view: Order.Id's operation opened from its context
    // menu (Open Code), the code unlocked (Edit Code), a line of its own at
    // the end.
    ASSERT_TRUE(PlaceCentre("rows Order " + row, "opcell", x, y)) << m_pRun->Text();
    const std::string mainTitle = Active().substr(0, Active().find('\t'));
    ASSERT_TRUE(m_pPerson->RightClick(x, y));
    std::this_thread::sleep_for(milliseconds(500));
    ASSERT_TRUE(m_pPerson->Key("c"));
    const std::string editor = WaitForOtherActive(mainTitle);
    ASSERT_FALSE(editor.empty()) << m_pRun->Text();
    ASSERT_TRUE(m_pPerson->Key("ctrl+e"));
    std::this_thread::sleep_for(milliseconds(300));
    ASSERT_TRUE(m_pPerson->Key("ctrl+End"));
    ASSERT_TRUE(m_pPerson->Key("Return"));
    ASSERT_NO_FATAL_FAILURE(TypeInChunks(text));
    Shot("typed-code-view");
    EXPECT_EQ(CaretLine(), text) << "Blockwright's code view";
}

} // namespace

int main(int argc, char** argv)
{
    return simharness::runTestsWithServer(argc, argv, kServer);
}
