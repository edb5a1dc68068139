// CEncoder5: reversible encoder for connector property values marked
// encrypted. Every input byte becomes four printable characters, each picked
// at random from the class that stands for one base-5 digit of the byte.
// The character classes come from ztencoder.cfg beside the program
// (section [Encoder5], keys Digit0..Digit4).
#pragma once

#include <utilscore/utilscore_export.h>

class UTILSCORE_EXPORT CEncoder5 {
public:
    CEncoder5();
    CEncoder5(const CEncoder5& other);
    CEncoder5& operator=(const CEncoder5& other);
    virtual ~CEncoder5();

    // Encodes text; a new text four times as long (free with delete[]), or null
    // for null or empty input or when the character table cannot be loaded.
    char* Encode(const char* pszText);
    // Decodes an encoded text (free the result with delete[]); null, and
    // GetLastProcess() 1, when the text or the character table is invalid.
    char* Decode(const char* pszText);

    // 1 after a failed operation, 0 otherwise.
    unsigned int GetLastProcess() const { return m_nLastProcess; }
    // The last result kept by this object (may be null).
    const char* GetLastProcessed() const { return m_pszLastProcessed; }
    operator const char*() const { return m_pszLastProcessed; }

protected:
    // Keeps a copy of text (or null) as the last result with its result code.
    void SetLastProcessed(const char* pszText, unsigned int nResult);

private:
    // The base-5 digit whose class holds ch, or -1.
    static int FindTranslation(const char* const classes[5], char ch);
    // The value of four base-5 digits, most significant first.
    static int Base5to10(const int digits[4]);

    unsigned int m_nLastProcess;
    char* m_pszLastProcessed;
};
