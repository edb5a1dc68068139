#include <flowwrightsheet/codetext.h>

namespace flowwright {
namespace {

constexpr char kCrLf[] = "\r\n";

// A comment that is not blank as a line comment; a blank one as typed.
CString CommentLine(const CString& strComment)
{
    CString strTrimmed = strComment;
    strTrimmed.Trim();
    return strTrimmed.IsEmpty() ? strComment : CString("//") + strComment;
}

} // namespace

void AppendCodeLine(CString& strCollected, const CString& strLine)
{
    if (!strCollected.IsEmpty())
        strCollected += kCrLf;
    strCollected += strLine;
}

CString FormatImport(const CTabularImport& import)
{
    CString strText;
    if (!import.m_strComment.IsEmpty())
        strText = CommentLine(import.m_strComment);
    CString strName = import.m_strImportName;
    strName.Trim();
    if (strName.Left(7) == "import ") {
        strName = strName.Mid(7);
        strName.Trim();
    }
    if (!strName.IsEmpty()) {
        if (!strText.IsEmpty())
            strText += kCrLf;
        strText += "import " + strName + ";";
    }
    return strText;
}

CString FormatDeclaration(const CTabularVariable& variable, bool bLiteralValues)
{
    CString strStatement;
    if (!variable.m_strVarName.IsEmpty() && !variable.m_strObjectType.IsEmpty()) {
        strStatement = variable.m_strObjectType + " " + variable.m_strVarName;
        if (bLiteralValues || !variable.m_bNeedsTwoStepInit) {
            if (!variable.m_strVarValue.IsEmpty())
                strStatement += " = " + variable.m_strVarValue;
        } else if (!variable.m_strFirstStepInit.IsEmpty()) {
            strStatement += " = " + variable.m_strFirstStepInit;
        }
        strStatement += ";";
        for (const CString* pModifier :
             {&variable.m_strVarModifier3, &variable.m_strVarModifier2, &variable.m_strVarModifier1}) {
            if (!pModifier->IsEmpty())
                strStatement = *pModifier + " " + strStatement;
        }
    }
    if (variable.m_strComment.IsEmpty())
        return strStatement;
    const CString strComment = CommentLine(variable.m_strComment);
    return strStatement.IsEmpty() ? strComment : strComment + kCrLf + strStatement;
}

CString FormatFirstStep(const CTabularVariable& variable)
{
    if (!variable.m_bNeedsTwoStepInit || variable.m_strVarName.IsEmpty() || variable.m_strObjectType.IsEmpty() ||
        variable.m_strVarValue.IsEmpty())
        return CString();
    return variable.m_strVarName + " = " + variable.m_strVarValue + ";";
}

CString BuildInitialization(const CTabularVariableArray& variables)
{
    CString strText;
    for (INT_PTR i = 0; i < variables.GetSize(); ++i) {
        CString strStep = FormatFirstStep(variables[i]);
        strStep.Trim();
        if (strStep.IsEmpty())
            continue;
        if (!strText.IsEmpty())
            strText += kCrLf;
        strText += strStep;
    }
    return strText;
}

} // namespace flowwright
