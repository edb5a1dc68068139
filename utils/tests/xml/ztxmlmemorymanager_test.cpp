// The DOM memory manager: freed large blocks are handed out again, within
// its bound, and documents parsed into reused blocks are whole.
#include "xmltestenv.h"

#include <utils/ztxmlmemorymanager.h>
#include <utils/ztxmlparser.h>

#include <xercesc/dom/DOM.hpp>

#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr std::size_t kLarge = ZTXmlMemoryManager::kLargeBlock;

TEST(XmlMemoryManager, ReusesAFreedLargeBlockOnlyForAFittingSize)
{
    ZTXmlMemoryManager& memory = ZTXmlMemoryManager::Instance();
    memory.Trim();
    struct Case {
        std::size_t nFreed;
        std::size_t nAsked;
        bool bReused;
    };
    const Case cases[] = {
        {4 * kLarge, 4 * kLarge, true},      // the same size
        {4 * kLarge, 3 * kLarge + 1, true},  // within a quarter below
        {4 * kLarge, 2 * kLarge, false},     // far smaller: not given a block twice its size
        {4 * kLarge, 4 * kLarge + 1, false}, // larger than the block
        {kLarge - 1, kLarge - 1, false},     // small blocks go back to the heap
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.nFreed) + " freed, " + std::to_string(c.nAsked) + " asked");
        void* pFreed = memory.allocate(c.nFreed);
        std::memset(pFreed, 0xA5, c.nFreed);
        memory.deallocate(pFreed);
        EXPECT_EQ(memory.KeptBytes(), c.nFreed >= kLarge ? c.nFreed : 0U);
        void* pAsked = memory.allocate(c.nAsked);
        if (c.bReused) {
            EXPECT_EQ(pAsked, pFreed);
        }
        EXPECT_EQ(memory.KeptBytes(), c.bReused || c.nFreed < kLarge ? 0U : c.nFreed);
        // Whatever block it is, all of it is the caller's.
        std::memset(pAsked, 0x5A, c.nAsked);
        memory.deallocate(pAsked);
        memory.Trim();
        EXPECT_EQ(memory.KeptBytes(), 0U);
    }
}

TEST(XmlMemoryManager, KeepsNoMoreThanItsBound)
{
    ZTXmlMemoryManager& memory = ZTXmlMemoryManager::Instance();
    memory.Trim();
    const std::size_t nBlock = 1024 * 1024;
    std::vector<void*> blocks;
    for (std::size_t n = 0; n < 2 * ZTXmlMemoryManager::kMaxKeptBytes; n += nBlock)
        blocks.push_back(memory.allocate(nBlock));
    for (void* p : blocks)
        memory.deallocate(p);
    EXPECT_GT(memory.KeptBytes(), 0U);
    EXPECT_LE(memory.KeptBytes(), ZTXmlMemoryManager::kMaxKeptBytes);
    memory.Trim();
    EXPECT_EQ(memory.KeptBytes(), 0U);
}

// A document large enough for the DOM's big blocks, parsed twice: the second
// parse runs in the blocks the first released and reads the same content.
TEST(XmlMemoryManager, DocumentsParsedIntoReusedBlocksAreWhole)
{
    ZTXmlMemoryManager& memory = ZTXmlMemoryManager::Instance();
    memory.Trim();
    std::string text = "<list>";
    for (int i = 0; i < 20000; ++i)
        text += "<item n=\"" + std::to_string(i) + "\">value " + std::to_string(i) + "</item>";
    text += "</list>";
    auto lastItem = [](const ZTXmlDocument& doc) {
        const xercesc::DOMNode* pLast = doc->getDocumentElement()->getLastChild();
        return std::u16string(static_cast<const xercesc::DOMElement*>(pLast)->getAttribute(u"n")) + u"|" +
               pLast->getTextContent();
    };
    ZTXmlParser parser(ZTXmlParser::Settings{});
    ZTXmlDocument first = parser.ParseBuffer(text, "first");
    ASSERT_TRUE(first);
    EXPECT_EQ(lastItem(first), u"19999|value 19999");
    first.reset();
    const std::size_t nKept = memory.KeptBytes();
    EXPECT_GT(nKept, 0U);
    ZTXmlDocument second = parser.ParseBuffer(text, "second");
    ASSERT_TRUE(second);
    EXPECT_LT(memory.KeptBytes(), nKept);
    EXPECT_EQ(second->getDocumentElement()->getChildNodes()->getLength(), 20000U);
    EXPECT_EQ(lastItem(second), u"19999|value 19999");
}

} // namespace
