// "Open"/"Close" lines around a scope in a trace file.
#include <utils/scopetracer.h>

namespace {

// Writes "<verb> <scope>\n" and flushes it; an I/O error silences the tracer's
// line rather than the traced code.
bool WriteTraceLine(CStdioFile& file, const char* pszVerb, const CString& strScope)
{
    try {
        CString line(pszVerb);
        line += strScope;
        line += '\n';
        file.WriteString(line);
        file.Flush();
        return true;
    } catch (CException* e) {
        e->Delete();
        return false;
    }
}

} // namespace

CScopeTracer::CScopeTracer(const CString& strScope) : m_strScope(strScope) {}

CScopeTracer::CScopeTracer(const CString& strScope, const CString& strFileName) : m_strScope(strScope)
{
    if (strFileName.IsEmpty())
        return;
    const UINT flags =
        CFile::modeCreate | CFile::modeNoTruncate | CFile::modeWrite | CFile::shareDenyNone | CFile::typeText;
    if (!m_file.Open(strFileName, flags))
        return;
    try {
        m_file.SeekToEnd();
    } catch (CException* e) {
        e->Delete();
    }
    WriteTraceLine(m_file, "Open ", m_strScope);
}

CScopeTracer::~CScopeTracer()
{
    if (m_file.m_hFile == CFile::hFileNull)
        return;
    WriteTraceLine(m_file, "Close ", m_strScope);
    m_file.Abort(); // closes without throwing from a destructor
}
