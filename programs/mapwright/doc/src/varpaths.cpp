/*
 * Finds and replaces the variable at the head of a dotted path, comparing case exactly, and
 * searches code text for a whole word regardless of case.
 */
#include <mapwrightdoc/varpaths.h>

#include <cctype>

namespace mapwright {

namespace {

bool IsWordChar(char c)
{
    // The cast matters: isalnum is undefined for negative char values.
    return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == ':' || c == '_';
}

} // namespace

CString PathVarName(const CString& strPath)
{
    const int nDot = strPath.Find('.');
    return nDot < 0 ? strPath : strPath.Left(nDot);
}

bool RenamePathVar(CString& strPath, const CString& strOld, const CString& strNew)
{
    if (PathVarName(strPath) != strOld)
        return false;
    // Renaming Src to In turns "Src.Id" into "In" plus ".Id"; a path without a dot leaves nothing
    // to append.
    strPath = strNew + strPath.Mid(strOld.GetLength());
    return true;
}

bool CodeMentionsWord(const CString& strText, const CString& strWord)
{
    if (strText.IsEmpty() || strWord.IsEmpty())
        return false;
    CString text = strText;
    CString word = strWord;
    text.MakeLower();
    word.MakeLower();
    const int nLength = text.GetLength();
    // "id" is refused in "id2 + id" at 0, because 2 follows, and accepted at 6.
    for (int nAt = text.Find(word); nAt >= 0; nAt = text.Find(word, nAt + 1)) {
        const int nAfter = nAt + word.GetLength();
        const bool bBeforeFree = nAt == 0 || !IsWordChar(text[nAt - 1]);
        const bool bAfterFree = nAfter >= nLength || !IsWordChar(text[nAfter]);
        if (bBeforeFree && bAfterFree)
            return true;
    }
    return false;
}

} // namespace mapwright
