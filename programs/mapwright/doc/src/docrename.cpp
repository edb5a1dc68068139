// What renaming variables shares with deleting them: the report of the
// operations whose code still names a variable.
#include <mapwrightdoc/cmapwrightdoc.h>

namespace mapwright {

void CMapwrightDoc::ReportCodeReferences(const CString& strVarName)
{
    // A name counts where it stands as a whole word of the code.
    auto isWordChar = [](char c) {
        return c == '_' || (c >= '0' && c <= '9') || ((c | 0x20) >= 'a' && (c | 0x20) <= 'z');
    };
    for (INT_PTR i = 0; i < m_operations.GetSize(); ++i) {
        const COperationBase* pOperation = m_operations[i];
        if (pOperation == nullptr || pOperation->m_bAutoUpgrade)
            continue;
        const CString& strCode = pOperation->m_strReferencedCode;
        for (int nAt = strCode.Find(strVarName); nAt >= 0; nAt = strCode.Find(strVarName, nAt + 1)) {
            const int nEnd = nAt + strVarName.GetLength();
            const bool bStarts = nAt == 0 || !isWordChar(strCode[nAt - 1]);
            const bool bEnds = nEnd >= strCode.GetLength() || !isWordChar(strCode[nEnd]);
            if (bStarts && bEnds) {
                OutputLine("\t" + pOperation->GetLabel());
                break;
            }
        }
    }
}

} // namespace mapwright
