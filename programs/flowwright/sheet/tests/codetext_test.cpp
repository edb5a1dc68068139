// The Java text of the imports and variables tables: a table of imports,
// a table of variables (with and without literal values, first steps) and
// the initialisation block of a table.
#include <flowwrightsheet/codetext.h>

#include <gtest/gtest.h>

#include <string>

namespace {

using flowwright::CTabularImport;
using flowwright::CTabularVariable;
using flowwright::CTabularVariableArray;

// Each row gives an import name, a comment and the expected text. A leading import keyword and
// extra spaces are removed before the keyword is written again.
TEST(CodeText, ImportLines)
{
    // "importer.Tool" shows that the keyword must be a whole word, and "import " that it needs a
    // name after it. A comment of spaces is kept as it is, without slashes, and still takes a line
    // of its own before an import.
    const struct {
        const char* pszName;
        const char* pszComment;
        const char* pszText;
    } cases[] = {
        {"java.io.File", "", "import java.io.File;"},
        {"import java.io.File", "", "import java.io.File;"},
        {"  import   java.io.File ", "", "import java.io.File;"},
        {"importer.Tool", "", "import importer.Tool;"},
        {"", "only a comment", "//only a comment"},
        {"", "   ", "   "},
        {"java.util.*", "Lists", "//Lists\r\nimport java.util.*;"},
        {"java.sql.*", "  ", "  \r\nimport java.sql.*;"},
        {"", "", ""},
        {"import ", "", "import import;"},
    };
    for (const auto& c : cases) {
        CTabularImport import;
        import.m_strImportName = c.pszName;
        import.m_strComment = c.pszComment;
        // The row's name is added to a failure message, since all rows share this one check.
        EXPECT_EQ(std::string(flowwright::FormatImport(import)), c.pszText) << "'" << c.pszName << "'";
    }
}

// Checks three texts for each variable: the declaration with its literal value, the declaration
// with its first-step value, and the later assignment.
TEST(CodeText, DeclarationsAndFirstSteps)
{
    // "order" shows the split: with the flag true its constructor call stands in the declaration,
    // with false it starts as null and the call moves to the assignment. "count" needs no second
    // step, so both declarations are equal and the assignment is empty. Empty modifiers leave no
    // extra space. Without a name just the comment remains, and without type, name or comment
    // there is no text.
    const struct {
        const char* pszObjectType;
        const char* pszName;
        const char* pszValue;
        const char* pszModifiers[3];
        const char* pszComment;
        bool bTwoStep;
        const char* pszFirstStep;
        const char* pszLiteral;
        const char* pszDeclared;
        const char* pszStep;
    } cases[] = {
        // A business object: its constructor call inline, else null first.
        {"BusObj",
         "order",
         "new BusObj(\"Customer\")",
         {"", "", ""},
         "",
         true,
         "null",
         "BusObj order = new BusObj(\"Customer\");",
         "BusObj order = null;",
         "order = new BusObj(\"Customer\");"},
        {"int",
         "count",
         "5",
         {"private", "final", ""},
         "",
         false,
         "",
         "private final int count = 5;",
         "private final int count = 5;",
         ""},
        {"BusObjArray",
         "lines",
         "",
         {"", "", ""},
         "",
         true,
         "null",
         "BusObjArray lines;",
         "BusObjArray lines = null;",
         ""},
        {"int",
         "k",
         "1",
         {"public", "static", "final"},
         "",
         false,
         "",
         "public static final int k = 1;",
         "public static final int k = 1;",
         ""},
        {"String",
         "note",
         "",
         {"", "", "transient"},
         "a note",
         false,
         "",
         "//a note\r\ntransient String note;",
         "//a note\r\ntransient String note;",
         ""},
        {"int", "", "3", {"", "", ""}, "no name", false, "", "//no name", "//no name", ""},
        {"", "x", "3", {"", "", ""}, "", false, "", "", "", ""},
        {"", "", "", {"", "", ""}, "  ", false, "", "  ", "  ", ""},
        {"BusObj", "empty", "", {"", "", ""}, "", true, "", "BusObj empty;", "BusObj empty;", ""},
    };
    for (const auto& c : cases) {
        CTabularVariable variable;
        // Both type fields get the same text, so the rows do not tell which of them the formatter
        // reads.
        variable.m_strObjectType = c.pszObjectType;
        variable.m_strVarType = c.pszObjectType;
        variable.m_strVarName = c.pszName;
        variable.m_strVarValue = c.pszValue;
        variable.m_strVarModifier1 = c.pszModifiers[0];
        variable.m_strVarModifier2 = c.pszModifiers[1];
        variable.m_strVarModifier3 = c.pszModifiers[2];
        variable.m_strComment = c.pszComment;
        variable.m_bNeedsTwoStepInit = c.bTwoStep;
        variable.m_strFirstStepInit = c.pszFirstStep;
        EXPECT_EQ(std::string(flowwright::FormatDeclaration(variable, true)), c.pszLiteral) << c.pszName;
        EXPECT_EQ(std::string(flowwright::FormatDeclaration(variable, false)), c.pszDeclared) << c.pszName;
        // Empty for "lines" too: it needs two steps but has no value to assign.
        EXPECT_EQ(std::string(flowwright::FormatFirstStep(variable)), c.pszStep) << c.pszName;
    }
}

TEST(CodeText, TheInitializationJoinsTheFirstStepsTrimmed)
{
    CTabularVariableArray variables;
    // Two of the four rows give a statement: "count" needs no second step and the third row has no
    // name.
    const struct {
        const char* pszName;
        const char* pszValue;
        bool bTwoStep;
    } rows[] = {{"order", "new BusObj(\"Customer\")", true},
                {"count", "5", false},
                {"", "x", true},
                {"lines", "  new BusObjArray() ", true}};
    for (const auto& row : rows) {
        CTabularVariable variable;
        variable.m_strObjectType = "BusObj";
        variable.m_strVarName = row.pszName;
        variable.m_strVarValue = row.pszValue;
        variable.m_bNeedsTwoStepInit = row.bTwoStep;
        variables.Add(variable);
    }
    // The statements are joined by a line end, with none after the last. The spaces around the
    // second value are kept inside its statement, which is why three stand after the equals sign
    // and one before the semicolon.
    EXPECT_EQ(std::string(flowwright::BuildInitialization(variables)),
              "order = new BusObj(\"Customer\");\r\nlines =   new BusObjArray() ;");
    // An empty table gives an empty text, not a lone line end.
    EXPECT_TRUE(flowwright::BuildInitialization(CTabularVariableArray()).IsEmpty());
}

TEST(CodeText, AnEmptyLineAfterAnotherStillAddsALineEnd)
{
    // An empty line added to an empty text changes nothing. Added after "import a;" it contributes
    // a line end, and the next line brings its own, so a blank line stands between the two
    // imports.
    CString strText;
    flowwright::AppendCodeLine(strText, "");
    EXPECT_EQ(std::string(strText), "");
    flowwright::AppendCodeLine(strText, "import a;");
    flowwright::AppendCodeLine(strText, "");
    flowwright::AppendCodeLine(strText, "import b;");
    EXPECT_EQ(std::string(strText), "import a;\r\n\r\nimport b;");
}

} // namespace
