// CStdioFile: buffered text or binary file on a C stream.
#pragma once

#include <afx/cfile.h>

#include <cstdio>

class PLATFORM_EXPORT CStdioFile : public CFile {
    DECLARE_DYNAMIC(CStdioFile)
public:
    CStdioFile();
    // Wraps an open stream; it is not closed on destruction.
    explicit CStdioFile(FILE* pOpenStream);
    CStdioFile(LPCTSTR lpszFileName, UINT nOpenFlags);
    ~CStdioFile() override;

    // modeWrite without modeCreate, and modeCreate with modeNoTruncate, append.
    BOOL Open(LPCTSTR lpszFileName, UINT nOpenFlags, CFileException* pError = nullptr) override;

    // Writes the text as given ("\n" stays "\n").
    virtual void WriteString(LPCTSTR lpsz);
    // Reads one line with its "\n" (a "\r\n" becomes "\n" unless typeBinary); null at end.
    virtual LPTSTR ReadString(LPTSTR lpsz, UINT nMax);
    // Reads one line without its "\n" or "\r\n"; FALSE when nothing was left.
    virtual BOOL ReadString(CString& rString);

    ULONGLONG GetPosition() const override;
    ULONGLONG Seek(LONGLONG lOff, UINT nFrom) override;
    void SetLength(ULONGLONG dwNewLen) override;
    ULONGLONG GetLength() const override;
    UINT Read(void* lpBuf, UINT nCount) override;
    void Write(const void* lpBuf, UINT nCount) override;
    void Flush() override;
    void Close() override;
    void Abort() override;

    FILE* m_pStream;

private:
    bool m_bText = true;
};
