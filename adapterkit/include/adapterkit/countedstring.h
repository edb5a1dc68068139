// String: a reference-counted text shared between copies; a copy that is
// appended to gets its own representation first.
#pragma once

#include <adapterkit/adapterkit_export.h>

class ADAPTERKIT_EXPORT String {
public:
    String();
    String(const char* text); // null or "" share the static empty representation
    String(const char* text, int length);
    String(const String& other);
    String& operator=(const String& other);
    ~String();

    const char* c_str() const { return m_rep->text; }
    int length() const { return m_rep->length; }
    bool operator==(const String& other) const;
    void append(const char* text, int length);
    void append(char c);
    // Copies sharing this string's representation (the empty one counts all empties).
    int refCount() const { return m_rep->refs; }
    bool sharesWith(const String& other) const { return m_rep == other.m_rep; }

private:
    struct Rep {
        int refs;
        int length;
        char* text;
    };
    void release();
    void makeUnique(int extra);
    static Rep s_empty;
    Rep* m_rep;
};
