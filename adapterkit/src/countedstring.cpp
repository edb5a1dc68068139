#include <adapterkit/countedstring.h>

#include <cstdlib>
#include <cstring>
#include <new>

namespace {
char g_emptyText[1] = {0};

// Allocation failure: the installed new handler gets one chance, then the
// program stops (a counted string cannot report failure to its caller).
char* AllocText(size_t size)
{
    if (void* p = std::malloc(size))
        return static_cast<char*>(p);
    if (std::new_handler handler = std::get_new_handler()) {
        handler();
        if (void* p = std::malloc(size))
            return static_cast<char*>(p);
    }
    std::abort();
}
} // namespace

String::Rep String::s_empty = {1, 0, g_emptyText};

String::String() : m_rep(&s_empty)
{
    __atomic_add_fetch(&s_empty.refs, 1, __ATOMIC_RELAXED);
}

String::String(const char* text) : String(text, text ? static_cast<int>(std::strlen(text)) : 0) {}

String::String(const char* text, int length)
{
    if (!text || length <= 0) {
        m_rep = &s_empty;
        __atomic_add_fetch(&s_empty.refs, 1, __ATOMIC_RELAXED);
        return;
    }
    char* copy = AllocText(static_cast<size_t>(length) + 1);
    std::memcpy(copy, text, static_cast<size_t>(length));
    copy[length] = 0;
    m_rep = new Rep{1, length, copy};
}

String::String(const String& other) : m_rep(other.m_rep)
{
    __atomic_add_fetch(&m_rep->refs, 1, __ATOMIC_RELAXED);
}

String& String::operator=(const String& other)
{
    if (m_rep != other.m_rep) {
        __atomic_add_fetch(&other.m_rep->refs, 1, __ATOMIC_RELAXED);
        release();
        m_rep = other.m_rep;
    }
    return *this;
}

String::~String()
{
    release();
}

void String::release()
{
    // The static empty representation is never freed; its count only grows
    // in spirit (it is decremented here but never reaches zero).
    if (m_rep == &s_empty)
        return;
    if (__atomic_sub_fetch(&m_rep->refs, 1, __ATOMIC_ACQ_REL) == 0) {
        std::free(m_rep->text);
        delete m_rep;
    }
}

bool String::operator==(const String& other) const
{
    return m_rep == other.m_rep ||
           (m_rep->length == other.m_rep->length &&
            std::memcmp(m_rep->text, other.m_rep->text, static_cast<size_t>(m_rep->length)) == 0);
}

void String::makeUnique(int extra)
{
    const int newLength = m_rep->length + extra;
    if (m_rep != &s_empty && __atomic_load_n(&m_rep->refs, __ATOMIC_ACQUIRE) == 1) {
        char* grown = static_cast<char*>(std::realloc(m_rep->text, static_cast<size_t>(newLength) + 1));
        if (!grown) {
            grown = AllocText(static_cast<size_t>(newLength) + 1);
            std::memcpy(grown, m_rep->text, static_cast<size_t>(m_rep->length) + 1);
            std::free(m_rep->text);
        }
        m_rep->text = grown;
        return;
    }
    char* copy = AllocText(static_cast<size_t>(newLength) + 1);
    std::memcpy(copy, m_rep->text, static_cast<size_t>(m_rep->length) + 1);
    Rep* rep = new Rep{1, m_rep->length, copy};
    release();
    m_rep = rep;
}

void String::append(const char* text, int length)
{
    if (!text || length <= 0)
        return;
    makeUnique(length);
    std::memcpy(m_rep->text + m_rep->length, text, static_cast<size_t>(length));
    m_rep->length += length;
    m_rep->text[m_rep->length] = 0;
}

void String::append(char c)
{
    append(&c, 1);
}
