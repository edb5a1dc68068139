// Text assembled from pieces and joined in one pass.
#include <utils/stringbuffer.h>

#include <cstdlib>
#include <cstring>
#include <new>

namespace {

constexpr int kListBlockSize = 10;

} // namespace

// m_pszJoined starts as one zeroed heap byte, an empty string that ToString can later pass to
// realloc.
CStringBuffer::CStringBuffer()
    : m_elements(kListBlockSize),
      m_pszJoined(static_cast<char*>(std::calloc(1, 1))),
      m_nTotalLength(0)
{
    if (m_pszJoined == nullptr)
        throw std::bad_alloc();
}

CStringBuffer::~CStringBuffer()
{
    std::free(m_pszJoined);
    POSITION pos = m_elements.GetHeadPosition();
    while (pos != nullptr) {
        const CStrBuffElement& element = m_elements.GetNext(pos);
        if (element.m_bOwned)
            std::free(const_cast<char*>(element.m_pszText));
    }
}

// bCopy takes precedence: with it set, bTakeOwnership is ignored and the caller keeps its own
// pointer. Without a copy, the text must stay valid until the last ToString, and one handed over
// must be memory that std::free accepts.
void CStringBuffer::Append(const char* pszText, bool bCopy, bool bTakeOwnership)
{
    CStrBuffElement element;
    element.m_nKind = 0;
    if (pszText == nullptr)
        pszText = "";
    if (bCopy) {
        char* copy = strdup(pszText);
        if (copy == nullptr)
            throw std::bad_alloc();
        element.m_pszText = copy;
        element.m_bOwned = true;
    } else {
        element.m_pszText = pszText;
        element.m_bOwned = bTakeOwnership;
    }
    element.m_nLength = static_cast<int>(std::strlen(element.m_pszText));
    m_elements.AddTail(element);
    m_nTotalLength += element.m_nLength;
}

void CStringBuffer::Append(char ch)
{
    CStrBuffElement element;
    element.m_nKind = 1;
    element.m_nLength = 1;
    element.m_ch = ch;
    m_elements.AddTail(element);
    m_nTotalLength += 1;
}

// Joins "ab", 'c' and "de" into 6 bytes: the pieces go at offsets 0, 2 and 3, and the terminator
// at 5. The pieces are kept, so later calls join them again. A detached result is the caller's to
// release with std::free; otherwise it lasts until the next call or the destructor.
char* CStringBuffer::ToString(bool bDetach)
{
    const size_t size = static_cast<size_t>(m_nTotalLength) + 1;
    char* joined = static_cast<char*>(std::realloc(m_pszJoined, size));
    if (joined == nullptr)
        throw std::bad_alloc();
    m_pszJoined = joined;
    // The zeros supply the terminator and fill the gap behind a text that has become shorter since
    // Append.
    std::memset(joined, 0, size);

    // Each piece goes at the sum of the earlier pieces' recorded lengths. A text
    // the caller still owns may have changed since; copying at most its recorded
    // length keeps the join inside the buffer.
    size_t offset = 0;
    POSITION pos = m_elements.GetHeadPosition();
    while (pos != nullptr) {
        const CStrBuffElement& element = m_elements.GetNext(pos);
        if (element.m_nKind == 1) {
            joined[offset] = element.m_ch;
        } else {
            const size_t n = strnlen(element.m_pszText, static_cast<size_t>(element.m_nLength));
            std::memcpy(joined + offset, element.m_pszText, n);
        }
        offset += static_cast<size_t>(element.m_nLength);
    }

    // With the member null, the next call's realloc allocates a fresh block and the detached one
    // stays untouched.
    if (bDetach)
        m_pszJoined = nullptr;
    return joined;
}
