// The Java the console gives for a map operation's code: each kind of
// operation, made into its code unit by the map-operation conversion and
// translated by the stand-in console, reads as the statements it stands for;
// a custom operation's activity reads as its ports, constants and blocks in
// the order their inputs are ready.
#include "blocklibraryfixture_p.h"

#include <blockwright/cmapoputils.h>
#include <blockwright/csessionprofile.h>
#include <blockwright/serveraccess.h>

#include <utils/operation.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

using namespace blockwright;
using blockwrighttest::BlockLibraryTest;

// Builds map operations in memory, turns each into a code unit and has the console translate that
// into Java. The helpers fill in the sources and the destination, and a test then adds what its
// kind of operation needs. The result is compared line by line, with each expected line whole and
// in the given order, while other lines may stand between them. A session profile has to be
// installed for this, since the host kind takes part in the translation.
COperationBase::BOAttrPath Attr(const char* path)
{
    COperationBase::BOAttrPath p;
    p.m_strPath = path;
    p.m_strAttrType = "String";
    return p;
}

// Sets the parts the operation kinds have in common; the concrete type is kept so that the caller
// can reach its own fields. The source list may be empty, as it is for setting a fixed value.
template <class Op> std::unique_ptr<Op> MakeOp(std::vector<const char*> sources, const char* destination)
{
    auto op = std::make_unique<Op>();
    op->m_bAutoUpgrade = true;
    for (const char* source : sources)
        op->m_sources.Add(Attr(source));
    op->m_destination = Attr(destination);
    return op;
}

// A custom operation's activity: two ports read, a constant, two blocks
// linked through their results, a port written.
const char* const kFullName =
    "<snp:codeUnit xmlns:snp=\"urn:blockwright:codeunit\" snp:id=\"ae_1\" snp:label=\"FullName\">"
    "<snp:port snp:id=\"ae_2\" snp:name=\"Customer.FirstName\" snp:role=\"in\" snp:type=\"String\"><snp:initialize>"
    "<snp:call-template snp:id=\"ae_2c\" snp:type=\"Translator/Map/Utils/ExtractPathValue\">"
    "<snp:with-param snp:id=\"ae_2f\" snp:name=\"FromAttribute\" snp:type=\"String\"><snp:value><BOAttr>"
    "<BusObjName>Customer</BusObjName><AttrPath>FirstName</AttrPath></BOAttr></snp:value></snp:with-param>"
    "</snp:call-template></snp:initialize></snp:port>"
    "<snp:port snp:id=\"ae_3\" snp:name=\"Customer.LastName\" snp:role=\"in\" snp:type=\"String\"><snp:initialize>"
    "<snp:call-template snp:id=\"ae_3c\" snp:type=\"Translator/Map/Utils/ExtractPathValue\">"
    "<snp:with-param snp:id=\"ae_3f\" snp:name=\"FromAttribute\" snp:type=\"String\"><snp:value><BOAttr>"
    "<BusObjName>Customer</BusObjName><AttrPath>LastName</AttrPath></BOAttr></snp:value></snp:with-param>"
    "</snp:call-template></snp:initialize></snp:port>"
    "<snp:constant snp:id=\"ae_4\" snp:type=\"String\"><snp:value> </snp:value></snp:constant>"
    // The second block comes first in the file but needs the first one's result.
    "<snp:call-template snp:id=\"ae_9\" snp:type=\"General/String/Append Text\">"
    "<snp:with-param snp:id=\"ae_10\" snp:name=\"text 1\" snp:ref-var=\"ae_8\"/>"
    "<snp:with-param snp:id=\"ae_11\" snp:name=\"text 2\" snp:ref-var=\"ae_3\"/>"
    "<snp:with-param snp:id=\"ae_12\" snp:name=\"result\"/></snp:call-template>"
    "<snp:call-template snp:id=\"ae_5\" snp:type=\"General/String/Append Text\">"
    "<snp:with-param snp:id=\"ae_6\" snp:name=\"text 1\" snp:ref-var=\"ae_2\"/>"
    "<snp:with-param snp:id=\"ae_7\" snp:name=\"text 2\" snp:ref-var=\"ae_4\"/>"
    "<snp:with-param snp:id=\"ae_8\" snp:name=\"result\"/></snp:call-template>"
    "<snp:port snp:id=\"ae_13\" snp:name=\"CustomerOut.FullName\" snp:ref-var=\"ae_12\" snp:role=\"out\">"
    "<snp:finalize><snp:call-template snp:id=\"ae_13c\" snp:type=\"Translator/Map/Utils/AssignPathValue\">"
    "<snp:with-param snp:id=\"ae_13f\" snp:name=\"ToAttribute\"><snp:value><BOAttr><BusObjName>CustomerOut"
    "</BusObjName><AttrPath>FullName</AttrPath></BOAttr></snp:value></snp:with-param></snp:call-template>"
    "</snp:finalize></snp:port></snp:codeUnit>";

TEST_F(BlockLibraryTest, EachOperationKindTranslatesToTheJavaItStandsFor)
{
    // The part before the first dot names the object and the rest the attribute, so "Order.Id" is
    // read in Java as Order.get("Id").
    auto copy = MakeOp<COperationCopy>({"Order.Id"}, "OrderOut.Id");
    auto set = MakeOp<COperationSetValue>({}, "OrderOut.Status");
    set->m_strValue = "Accepted";
    // Marks the value as text, and the expected Java has it in quotes: "Accepted".
    set->m_bValueIsString = true;
    auto join = MakeOp<COperationJoin>({"Customer.FirstName", "Customer.LastName"}, "CustomerOut.FullName");
    // One delimiter more than the sources: before the first, between them, after the last.
    join->m_delimiters.Add("");
    // Two sources take three delimiters, numbered 0 to 2. Number 1, the blank, is the one appended
    // between the first and the last name.
    join->m_delimiters.Add(" ");
    join->m_delimiters.Add("");
    auto split = MakeOp<COperationSplit>({"Order.Reference"}, "OrderOut.Region");
    // Counts from zero: with "-" as separator, a reference of "A-B-C" gives "B". The Java checks
    // the index against the number of pieces and sets null when there is no such piece. It also
    // quotes the separator, so a character such as "." is not taken as a pattern.
    split->m_nSplitIndex = 1;
    split->m_strSeparator = "-";
    auto sub = MakeOp<COperationSubMap>({"Order.Lines"}, "OrderOut.Lines");
    // The submap is called by this name and gets the sources as an array, here with the one
    // element Order.Lines.
    sub->m_strSubMapName = "OrderLineCopy";
    auto custom = MakeOp<COperationCustom>({"Customer.FirstName", "Customer.LastName"}, "CustomerOut.FullName");
    // The custom operation brings its own code unit. In it ae_9 stands before ae_5 but needs ae_8,
    // the result of ae_5. The Java therefore has to start with ae_5, which becomes result1, and
    // use that in result2. Following the file's order would use a result before it exists.
    custom->m_strReferencedCode = kFullName;

    const struct {
        // Plain pointers into the operations above, which stay owned by their unique_ptr until the
        // test ends.
        const COperationBase* op;
        std::vector<std::string> lines; // in this order, each whole
    } cases[] = {
        {copy.get(), {"// Copy Order.Id to OrderOut.Id", "OrderOut.set(\"Id\", Order.get(\"Id\"));"}},
        {set.get(), {"// Set OrderOut.Status to \"Accepted\"", "OrderOut.set(\"Status\", \"Accepted\");"}},
        {join.get(),
         {"// Join Customer.FirstName, Customer.LastName into CustomerOut.FullName",
          "joined.append(Customer.getString(\"FirstName\"));", "joined.append(\" \");",
          "joined.append(Customer.getString(\"LastName\"));", "CustomerOut.set(\"FullName\", joined.toString());"}},
        {split.get(),
         {"// Piece 1 of Order.Reference split at \"-\", into OrderOut.Region",
          "String[] pieces = Order.getString(\"Reference\").split(java.util.regex.Pattern.quote(\"-\"), -1);",
          "int piece = 1;", "OrderOut.set(\"Region\", piece >= 0 && piece < pieces.length ? pieces[piece] : null);"}},
        {sub.get(),
         {"// Run the submap OrderLineCopy into OrderOut.Lines", "BusObj[] submapInputs = {Order.get(\"Lines\")};",
          "OrderOut.set(\"Lines\", runSubmap(\"OrderLineCopy\", submapInputs));"}},
        {custom.get(),
         {"// FullName: generated by the console for a map.",
          "Object Customer_FirstName = Customer.get(\"FirstName\");",
          "Object Customer_LastName = Customer.get(\"LastName\");", "Object constant1 = \" \";",
          "Object result1 = String.valueOf(Customer_FirstName) + String.valueOf(constant1);",
          "Object result2 = String.valueOf(result1) + String.valueOf(Customer_LastName);",
          "CustomerOut.set(\"FullName\", result2);"}},
    };
    // The host kind decides how the console is asked to translate, and these are map operations,
    // so the map host is used.
    CSessionProfile profile(CSessionProfile::HOST_MAPWRIGHT);
    SetSessionProfile(&profile);
    for (const auto& c : cases) {
        CString code;
        // Two steps, each asserted: first the operation becomes code unit text, then that text
        // becomes Java. A failure in the second prints the code unit that caused it.
        ASSERT_TRUE(CMapOpUtils::SerializeMapOperationCode(c.op, code));
        CString java;
        ASSERT_TRUE(ServerTranslateToJava(code, java)) << code.GetString();
        const std::string text = java.GetString();
        // For a bare code unit the console answers with the kind and the unit's own text, such as
        // "kind 1: <snp:codeUnit/>". Neither that prefix nor leftover markup may appear in a real
        // translation.
        EXPECT_EQ(text.find("kind "), std::string::npos) << text;
        EXPECT_EQ(text.find("<snp:"), std::string::npos) << text;
        // The expected lines, whole and in order, among the text's lines.
        std::vector<std::string> lines;
        std::istringstream in(text);
        for (std::string line; std::getline(in, line);)
            lines.push_back(line);
        auto next = lines.begin();
        for (const std::string& line : c.lines) {
            // Goes on from the last hit, so a line standing before it is not found and counts as
            // missing. Whole lines are compared, so indentation or a trailing character would
            // matter as well.
            next = std::find(next, lines.end(), line);
            if (next == lines.end()) {
                ADD_FAILURE() << "missing or out of order: " << line << "\n" << text;
                // After a miss the position is at the end, and the remaining lines would be
                // reported too although they may be present. One failure for each operation is
                // enough.
                break;
            }
        }
    }
    // The profile is a local variable, so the global pointer to it is cleared before the test
    // returns.
    SetSessionProfile(nullptr);
}

} // namespace
