// CDumpContext: the text sink that CObject::Dump writes diagnostic output to.
#pragma once

#include <afx/cobject.h>

class CFile;

class PLATFORM_EXPORT CDumpContext {
public:
    // Writes to the file, or to standard error when pFile is null.
    explicit CDumpContext(CFile* pFile = nullptr);
    CDumpContext(const CDumpContext&) = delete;
    CDumpContext& operator=(const CDumpContext&) = delete;

    // Depth above 0 asks Dump to include contained objects.
    int GetDepth() const { return m_nDepth; }
    void SetDepth(int nNewDepth) { m_nDepth = nNewDepth; }

    CDumpContext& operator<<(const char* lpsz);
    CDumpContext& operator<<(const void* lp);
    CDumpContext& operator<<(const CObject* pOb);
    CDumpContext& operator<<(const CObject& ob);
    CDumpContext& operator<<(int n);
    CDumpContext& operator<<(unsigned int u);
    CDumpContext& operator<<(long n);
    CDumpContext& operator<<(unsigned long u);
    CDumpContext& operator<<(double d);
    void Flush();

private:
    CFile* m_pFile;
    int m_nDepth = 0;
};
