// Find and replace in the code the user wrote for operations: the document
// walks the operations, Blockwright's editing session searches inside each
// fragment; closed operations are opened only when their code holds the text.
#include <mapwrightdoc/cmapwrightdoc.h>
#include <mapwrightdoc/cmapwrighthost.h>

#include <blockwright/cacteditorsession.h>

using blockwright::CActEditorSession;
using blockwright::tagCAEFRAGFINDREPLACE;
using blockwright::tagCAEFRAGOPENSTRUCT;

namespace mapwright {

namespace {

bool CodeContains(const CString& strCode, const CString& strFind, bool bMatchCase)
{
    if (bMatchCase)
        return strCode.Find(strFind) >= 0;
    CString code = strCode;
    CString find = strFind;
    code.MakeLower();
    find.MakeLower();
    return code.Find(find) >= 0;
}

// Opens the operation's code in Blockwright as editable Java in a window of its own.
bool OpenForSearch(COperationBase* pOperation)
{
    tagCAEFRAGOPENSTRUCT record;
    record.bNew = false;
    record.nContentKind = 1;
    record.strContent = pOperation->m_strReferencedCode;
    record.bGenerated = pOperation->m_bAutoUpgrade;
    record.nInitialTab = 2;
    record.eDisplayMode = blockwright::DISPLAY_QUICKVIEW;
    record.bNewWindow = true;
    record.strLabel = pOperation->GetLabel();
    record.strDescription = pOperation->m_strComment;
    record.strName = pOperation->GetUniqueIdentifier();
    CMapwrightHost* pHost = GetMapwrightHost();
    record.pHostWnd = pHost != nullptr ? pHost->GetMainWnd() : nullptr;
    record.nCmdShow = 5;
    record.bDestroyOnClose = false;
    return CActEditorSession::Open(record);
}

tagCAEFRAGFINDREPLACE SearchRecord(int nAction, const CString& strFind, const CString* pReplace, bool bMatchCase,
                                   bool bFromStart)
{
    tagCAEFRAGFINDREPLACE record;
    record.nAction = nAction;
    record.strFind = strFind;
    record.strReplace = pReplace != nullptr ? *pReplace : CString();
    record.bMatchCase = bMatchCase;
    record.bFromStart = bFromStart;
    return record;
}

} // namespace

bool CMapwrightDoc::FindReplaceInOperations(const CString& strFind, bool bMatchCase, bool bStartOver,
                                            const CString* pReplace)
{
    const int nCount = static_cast<int>(m_operations.GetSize());
    if (bStartOver || m_nFindPos < 0 || m_nFindPos >= nCount)
        m_nFindPos = 0;
    const int nStart = m_nFindPos;
    const int nAction = pReplace != nullptr ? 1 : 0;
    for (; m_nFindPos < static_cast<int>(m_operations.GetSize()); ++m_nFindPos) {
        COperationBase* pOperation = m_operations[m_nFindPos];
        if (pOperation->m_bAutoUpgrade)
            continue;
        const CString strName = pOperation->GetUniqueIdentifier();
        if (CActEditorSession::IsFragmentOpened(strName)) {
            tagCAEFRAGFINDREPLACE record = SearchRecord(nAction, strFind, pReplace, bMatchCase, m_nFindPos != nStart);
            if (CActEditorSession::FindAndReplace(record, strName))
                return true;
        } else if (CodeContains(pOperation->m_strReferencedCode, strFind, bMatchCase) && OpenForSearch(pOperation)) {
            tagCAEFRAGFINDREPLACE record = SearchRecord(nAction, strFind, pReplace, bMatchCase, true);
            if (CActEditorSession::FindAndReplace(record, strName))
                return true;
        }
    }
    return false;
}

void CMapwrightDoc::ReplaceAllInOperations(const CString& strFind, const CString& strReplace, bool bMatchCase)
{
    for (INT_PTR i = 0; i < m_operations.GetSize(); ++i) {
        COperationBase* pOperation = m_operations[i];
        if (pOperation->m_bAutoUpgrade)
            continue;
        const CString strName = pOperation->GetUniqueIdentifier();
        const bool bOpen =
            CActEditorSession::IsFragmentOpened(strName) ||
            (CodeContains(pOperation->m_strReferencedCode, strFind, bMatchCase) && OpenForSearch(pOperation));
        if (!bOpen)
            continue;
        tagCAEFRAGFINDREPLACE record = SearchRecord(2, strFind, &strReplace, bMatchCase, true);
        CActEditorSession::FindAndReplace(record, strName);
    }
}

} // namespace mapwright
