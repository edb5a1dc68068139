// The earlier generation's map model: attribute path names, verb attribute
// lists, map properties.
#include <utilsprior/busobj.h>
#include <utilsprior/mapproperties.h>
#include <utilsprior/operation.h>

#include <gtest/gtest.h>

#include <string>

namespace priormapmodel {

using utilsprior::CBusObjOut;
using utilsprior::CMapProperties;
using utilsprior::COperationBase;

// A path and the three names expected from it: the variable, the attribute and the business object
// type.
struct PathCase {
    const char* path;
    const char* var;
    const char* attr;
    const char* type;
};

// The path is split at its first dot: "SrcOrder.Line.Qty" gives the variable "SrcOrder" and the
// attribute "Line.Qty", later dots included. Without a dot the whole path is the attribute. The
// type is the variable's name without its leading "Src", here "Order"; "v" and a bare "Src" leave
// it empty.
class UtilspriorPathTest : public ::testing::TestWithParam<PathCase> {};

TEST_P(UtilspriorPathTest, NamesOfAPath)
{
    // Only the path is set; the three names are worked out from it when asked for.
    COperationBase::BOAttrPath path;
    path.m_strPath = GetParam().path;
    EXPECT_EQ(std::string(path.GetBOVarName()), GetParam().var);
    EXPECT_EQ(std::string(path.GetAttrName()), GetParam().attr);
    EXPECT_EQ(std::string(path.GetBOTypeName()), GetParam().type);
}

INSTANTIATE_TEST_SUITE_P(Paths, UtilspriorPathTest,
                         ::testing::Values(PathCase{"NoDot", "", "NoDot", ""}, PathCase{"v.a", "v", "a", ""},
                                           PathCase{"SrcOrder.Line.Qty", "SrcOrder", "Line.Qty", "Order"},
                                           PathCase{".a", "", "a", ""}, PathCase{"Src.", "Src", "", ""}));

TEST(UtilspriorBusObj, AssigningVerbAttributesMakesTheListEqual)
{
    CBusObjOut source;
    source.m_strVarName = "Out";
    for (int i = 0; i < 3; ++i) {
        CBusObjOut::VerbAttr verb;
        // '0' + i is an int, so it is cast back to char to append a digit: for i = 1 the code is
        // "code1" and the id 5.
        verb.m_strCode = CString("code") + char('0' + i);
        verb.m_strComment = CString("comment") + char('0' + i);
        verb.m_strPath = CString("Out.v") + char('0' + i);
        verb.m_nUniqueId = 3 + 2 * i;
        source.m_verbAttrs.Add(verb);
    }
    CBusObjOut target;
    // The target starts with more entries than the source, so the assignment must shrink the list
    // from 5 to 3 as well as copy the entries.
    target.m_verbAttrs.SetSize(5);
    target = source;
    ASSERT_EQ(target.m_verbAttrs.GetSize(), 3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(std::string(target.m_verbAttrs[i].m_strCode), std::string(source.m_verbAttrs[i].m_strCode));
        EXPECT_EQ(std::string(target.m_verbAttrs[i].m_strComment), std::string(source.m_verbAttrs[i].m_strComment));
        EXPECT_EQ(std::string(target.m_verbAttrs[i].m_strPath), std::string(source.m_verbAttrs[i].m_strPath));
        EXPECT_EQ(target.m_verbAttrs[i].m_nUniqueId, source.m_verbAttrs[i].m_nUniqueId);
    }
    EXPECT_EQ(std::string(target.m_strVarName), "Out");
    // The copy constructor is a separate path from the assignment above, so it is checked too.
    const CBusObjOut copy(source);
    EXPECT_EQ(copy.m_verbAttrs.GetSize(), 3);
}

TEST(UtilspriorMapProperties, DefaultsAndCopy)
{
    CMapProperties props;
    EXPECT_EQ(props.m_nEntityPoolSize, 100);
    EXPECT_TRUE(props.m_bImplicitDBTransactionBracketing);
    EXPECT_FALSE(props.m_bIsFrozen);
    // The values set here differ from the defaults checked above: the pool size goes from 100 to 7
    // and the bracketing flag from true to false. A copy that skipped one of those fields would
    // keep its default and fail.
    props.m_nTraceLevel = 4;
    props.m_nOwnerType = 2;
    props.m_bIsFrozen = true;
    props.m_bIsCompiled = true;
    props.m_bImplicitDBTransactionBracketing = false;
    props.m_strName = "n";
    props.m_strVersion = "v";
    props.m_strDescription = "d";
    props.m_strCreationDate = "c";
    props.m_strLastModified = "l";
    props.m_strClassPath = "p";
    props.m_strParentName = "pn";
    props.m_strParentVersion = "pv";
    props.m_nDataValidationLevel = 3;
    props.m_nEntityPoolSize = 7;
    props.m_bFailOnInvalidData = true;
    props.m_bInstanceReuse = true;
    props.m_strImports = "i";
    props.m_strDeclarations = "x";
    // Copy construction and assignment to an existing object are both made, and the loop holds
    // them to the same expectations.
    CMapProperties copy(props);
    CMapProperties assigned;
    assigned = props;
    for (const CMapProperties* p : {&copy, &assigned}) {
        EXPECT_EQ(p->m_nTraceLevel, 4);
        EXPECT_EQ(p->m_nOwnerType, 2);
        EXPECT_TRUE(p->m_bIsFrozen && p->m_bIsCompiled && !p->m_bImplicitDBTransactionBracketing);
        // The ten strings are joined in a fixed order, so one comparison covers them: n, v, d, c,
        // l, p, pn, pv, i, x. A field that was not copied shortens the result.
        EXPECT_EQ(std::string(p->m_strName + p->m_strVersion + p->m_strDescription + p->m_strCreationDate +
                              p->m_strLastModified + p->m_strClassPath + p->m_strParentName + p->m_strParentVersion +
                              p->m_strImports + p->m_strDeclarations),
                  "nvdclppnpvix");
        EXPECT_EQ(p->m_nDataValidationLevel, 3);
        EXPECT_EQ(p->m_nEntityPoolSize, 7);
        EXPECT_TRUE(p->m_bFailOnInvalidData && p->m_bInstanceReuse);
    }
}

} // namespace priormapmodel
