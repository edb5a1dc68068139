// Lexical checks of map code: the balance of quotes and brackets, and the
// submaps a piece of code calls.
#pragma once

#include <mapwrightclassicmodel/mapwrightclassicmodel_export.h>

#include <afx/cstring.h>
#include <afx/cstringarray.h>

#include <string>
#include <vector>

namespace mapwrightclassic {

// One finding of the balance check: its line (from 1) and character.
struct CodeFinding {
    int line = 0;
    char ch = 0;
};

// Appends one message per unbalanced quote or bracket, sorted by line;
// true when there is none. Every line counts, blank ones too; "//" inside
// a string and brackets inside a character literal are not findings.
MAPWRIGHTCLASSICMODEL_EXPORT bool CheckCodeBalance(const CString& code, CStringArray& findings);
// The findings themselves, in the same order.
MAPWRIGHTCLASSICMODEL_EXPORT void FindUnbalanced(const CString& code, std::vector<CodeFinding>& out);

// The names of the submaps called as ZuvMapService.runMap("name") outside
// comments, one per GetNextSubmap, then the empty text.
class MAPWRIGHTCLASSICMODEL_EXPORT CSubmapScanner {
public:
    explicit CSubmapScanner(const CString& code);
    CString& GetNextSubmap(CString& name);

private:
    bool ScanLine(const std::string& line, CString& name);

    std::string m_rest;
    std::string m_pending;
    bool m_bInComment = false;
    int m_nState = 0;
};

} // namespace mapwrightclassic
