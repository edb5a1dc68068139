// CScopeTracer: writes "Open <scope>" when a scope starts and "Close <scope>"
// when it ends into a trace file.
#pragma once

#include <utilscore/utilscore_export.h>
#include <afx/afx.h>

class UTILSCORE_EXPORT CScopeTracer {
public:
    // A silent tracer: no trace file.
    explicit CScopeTracer(const CString& strScope);
    // Appends "Open <scope>" to strFileName (created when missing) and flushes; a
    // file that cannot be opened leaves the tracer silent.
    CScopeTracer(const CString& strScope, const CString& strFileName);
    CScopeTracer(const CScopeTracer&) = delete;
    CScopeTracer& operator=(const CScopeTracer&) = delete;
    // Appends "Close <scope>" when the file is open, then closes it.
    virtual ~CScopeTracer();

private:
    CString m_strScope;
    CStdioFile m_file; // open only while tracing
};
