// CStringBuffer: a text built from many appended pieces and joined once.
#pragma once

#include <utilscore/utilscore_export.h>
#include <afx/afx.h>

// One piece of a CStringBuffer.
struct CStrBuffElement {
    int m_nKind = 0;                 // 0 text, 1 single character
    const char* m_pszText = nullptr; // text of a text piece
    bool m_bOwned = false;           // the buffer frees m_pszText with free()
    int m_nLength = 0;               // length of the text when it was appended
    char m_ch = '\0';                // character of a character piece
};

class UTILSCORE_EXPORT CStringBuffer {
public:
    CStringBuffer();
    CStringBuffer(const CStringBuffer&) = delete;
    CStringBuffer& operator=(const CStringBuffer&) = delete;
    virtual ~CStringBuffer();

    // Appends a text (null counts as empty). bCopy: keep a private copy. Otherwise
    // the pointer must stay valid until ToString; with bTakeOwnership the buffer
    // frees it with free() (so it must come from malloc or strdup).
    void Append(const char* pszText, bool bCopy = true, bool bTakeOwnership = false);
    // Appends one character.
    void Append(char ch);

    // Joins the pieces into one NUL-terminated text. With bDetach the caller owns it
    // (free with free()); otherwise it stays valid until the next ToString or destruction.
    char* ToString(bool bDetach = false);

    // Sum of the pieces' lengths.
    int GetLength() const { return m_nTotalLength; }

private:
    CList<CStrBuffElement, const CStrBuffElement&> m_elements;
    char* m_pszJoined;
    int m_nTotalLength;
};
