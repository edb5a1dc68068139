// A builder of archive bytes from the framework's format, for tests that
// check what a writer wrote or feed a reader hand-made input: numbers
// little-endian, strings with their length prefix, and the object stream's
// tags (a new class with its schema and name, a class reference by index,
// an object reference by index, null). Class and object indexes share one
// numbering from 1, in the order classes and objects first appear; the
// builder counts them so a test names references by what they refer to.
#pragma once

#include <win/wintypes.h>

#include <map>
#include <string>
#include <vector>

namespace archivebytes {

using Bytes = std::vector<BYTE>;

class Builder {
public:
    Builder& u8(unsigned v)
    {
        m_bytes.push_back(static_cast<BYTE>(v));
        return *this;
    }
    Builder& u16(unsigned v) { return le(v, 2); }
    Builder& u32(unsigned long long v) { return le(v, 4); }
    Builder& i32(long v) { return le(static_cast<unsigned long long>(static_cast<unsigned>(v)), 4); }
    Builder& u64(unsigned long long v) { return le(v, 8); }
    Builder& raw(const std::string& s)
    {
        m_bytes.insert(m_bytes.end(), s.begin(), s.end());
        return *this;
    }
    // A string: its length as a BYTE under 0xFF, else 0xFF and a WORD under
    // 0xFFFE, else 0xFF 0xFFFF and a DWORD; then its bytes.
    Builder& str(const std::string& s)
    {
        const auto n = s.size();
        if (n < 0xFF)
            u8(static_cast<unsigned>(n));
        else if (n < 0xFFFE)
            u8(0xFF).u16(static_cast<unsigned>(n));
        else
            u8(0xFF).u16(0xFFFF).u32(n);
        return raw(s);
    }
    // An element count: a WORD under 0xFFFF, else 0xFFFF and a DWORD.
    Builder& count(unsigned long v) { return v < 0xFFFF ? u16(v) : u16(0xFFFF).u32(v); }
    // The first object of a class: 0xFFFF, the schema, the name's length and
    // the name; the class and then the object take the next two indexes.
    Builder& newObject(const std::string& className, unsigned schema)
    {
        u16(0xFFFF).u16(schema).u16(static_cast<unsigned>(className.size())).raw(className);
        m_classes[className] = m_next++;
        m_next++; // the object
        return *this;
    }
    // A further object of a class already met: 0x8000 | the class's index.
    Builder& nextObject(const std::string& className)
    {
        u16(0x8000u | m_classes.at(className));
        m_next++;
        return *this;
    }
    // A reference to the n-th index given (an object met before).
    Builder& objectRef(unsigned index) { return u16(index); }
    Builder& null() { return u16(0); }
    // The index the next new object or class will take.
    unsigned nextIndex() const { return m_next; }
    unsigned classIndex(const std::string& className) const { return m_classes.at(className); }
    const Bytes& bytes() const { return m_bytes; }

private:
    Builder& le(unsigned long long v, int n)
    {
        for (int i = 0; i < n; ++i)
            m_bytes.push_back(static_cast<BYTE>(v >> (8 * i)));
        return *this;
    }

    Bytes m_bytes;
    std::map<std::string, unsigned> m_classes;
    unsigned m_next = 1;
};

} // namespace archivebytes
