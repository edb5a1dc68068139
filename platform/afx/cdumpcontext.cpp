/*
 * Turns values into text and sends it to a CFile, or to stderr when the context has no file. Each
 * insertion returns the context, so insertions chain; an object writes itself by calling back into
 * the same context through Dump.
 */
#include <afx/cdumpcontext.h>
#include <afx/cfile.h>

#include <cstdio>
#include <cstring>

namespace {

// The terminating null is not written, so successive pieces join into continuous text.
void Put(CFile* pFile, const char* psz)
{
    if (pFile != nullptr)
        pFile->Write(psz, static_cast<UINT>(std::strlen(psz)));
    else
        std::fputs(psz, stderr);
}

// The format must match T exactly, since snprintf cannot check it; this is why int and long have
// separate operators.
template <class T> void PutFormatted(CFile* pFile, const char* pszFormat, T value)
{
    char sz[64];
    std::snprintf(sz, sizeof sz, pszFormat, value);
    Put(pFile, sz);
}

} // namespace

CDumpContext::CDumpContext(CFile* pFile) : m_pFile(pFile) {}

CDumpContext& CDumpContext::operator<<(const char* lpsz)
{
    Put(m_pFile, lpsz ? lpsz : "(null)");
    return *this;
}

CDumpContext& CDumpContext::operator<<(const void* lp)
{
    PutFormatted(m_pFile, "$%p", lp);
    return *this;
}

CDumpContext& CDumpContext::operator<<(const CObject* pOb)
{
    // A null object prints NULL instead of being dereferenced for the virtual-style Dump call
    // below.
    if (pOb == nullptr)
        return *this << "NULL";
    pOb->Dump(*this);
    return *this;
}

CDumpContext& CDumpContext::operator<<(const CObject& ob)
{
    return *this << &ob;
}

CDumpContext& CDumpContext::operator<<(int n)
{
    PutFormatted(m_pFile, "%d", n);
    return *this;
}

CDumpContext& CDumpContext::operator<<(unsigned int u)
{
    PutFormatted(m_pFile, "%u", u);
    return *this;
}

CDumpContext& CDumpContext::operator<<(long n)
{
    PutFormatted(m_pFile, "%ld", n);
    return *this;
}

CDumpContext& CDumpContext::operator<<(unsigned long u)
{
    PutFormatted(m_pFile, "%lu", u);
    return *this;
}

CDumpContext& CDumpContext::operator<<(double d)
{
    PutFormatted(m_pFile, "%g", d);
    return *this;
}

void CDumpContext::Flush()
{
    if (m_pFile != nullptr)
        m_pFile->Flush();
    else
        std::fflush(stderr);
}
