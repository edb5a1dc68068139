// The map model: attribute paths, operation validity, fatality and sorting,
// variables, directions and properties.
#include "mapfixture.h"
#include "xmltestenv.h"

using namespace xmltest;

namespace {

using Path = COperationBase::BOAttrPath;

TEST(MapModel, PathParts)
{
    struct Case {
        const char* path;
        const char* var;
        const char* attr;
        const char* label;
    };
    const Case cases[] = {{"Order.Item.Id", "Order", "Item.Id", "Item.Id"},
                          {"Order", "Order", "", "Order"},
                          {".Order", ".Order", "", ".Order"},
                          {"", "", "", ""}};
    for (const Case& c : cases) {
        Path p = MakePath(c.path, "String");
        EXPECT_EQ(std::string(p.GetBOVarName()), c.var) << c.path;
        EXPECT_EQ(std::string(p.GetAttrName()), c.attr) << c.path;
        EXPECT_EQ(std::string(p.GetLabel()), c.label) << c.path;
    }
    Path verb = MakePath("Order.Verb", "String");
    verb.m_bVerb = true;
    EXPECT_EQ(std::string(verb.GetUniqueIdentifier()), "Order.Verb[Verb]");
    EXPECT_EQ(std::string(verb.GetLabel()), "Verb (verb)");
    EXPECT_TRUE(verb == CString("Order.Verb[Verb]"));
    EXPECT_TRUE(verb != CString("order.verb[Verb]"));
    EXPECT_EQ(std::string(Path::GetPathFromIdentifier("Order.Verb[Verb]")), "Order.Verb");
    EXPECT_EQ(std::string(Path::GetPathFromIdentifier("Order.Verb")), "Order.Verb");
    EXPECT_TRUE(Path::IsVerbIdentifier("[Verb]"));
    EXPECT_FALSE(Path::IsVerbIdentifier("Verb]"));
    Path copy(verb);
    EXPECT_FALSE(copy != verb);
    copy.m_bValid2 = false;
    EXPECT_TRUE(copy != verb);
    copy.Empty();
    EXPECT_TRUE(copy.m_bValid2 && !copy.m_bVerb && copy.m_strPath.IsEmpty());
}

TEST(MapModel, ValidityCollectsEveryMessageInOrder)
{
    COperationSplit split;
    split.m_nExecutionOrder = 1;
    split.m_destination = MakePath("d.x", "String");
    split.m_sources.Add(MakePath("s.a", "String"));
    split.m_sources.Add(MakePath("s.b", "String"));
    split.m_nSplitIndex = -2;
    CStringArray errors;
    EXPECT_FALSE(split.IsValidOperation(&errors));
    ASSERT_EQ(errors.GetSize(), 3);
    EXPECT_EQ(std::string(errors[0]), "The Split operation needs exactly one source attribute.");
    EXPECT_EQ(std::string(errors[1]), "The split index -2 must not be negative.");
    EXPECT_EQ(std::string(errors[2]), "The Split operation needs a separator.");
    EXPECT_FALSE(split.IsValidOperation(nullptr));
    EXPECT_TRUE(split.IsErrorFatal()); // empty separator

    COperationJoin join;
    join.m_nExecutionOrder = 0;
    for (const char* s : {"s.a", "s.b", "s.c"})
        join.m_sources.Add(MakePath(s, "String"));
    for (int i = 0; i < 4; ++i)
        join.m_delimiters.Add("");
    EXPECT_TRUE(join.IsValidOperation(nullptr));
    join.m_delimiters.RemoveAt(0);
    CStringArray joinErrors;
    EXPECT_FALSE(join.IsValidOperation(&joinErrors));
    EXPECT_EQ(joinErrors.GetSize(), 0);
    EXPECT_FALSE(join.IsErrorFatal());

    COperationSetValue set;
    set.m_nExecutionOrder = -1;
    set.m_sources.Add(MakePath("s.a", "String"));
    CStringArray setErrors;
    EXPECT_FALSE(set.IsValidOperation(&setErrors));
    ASSERT_EQ(setErrors.GetSize(), 2);
    EXPECT_EQ(std::string(setErrors[0]), "The execution order of the operation is not set.");
    EXPECT_EQ(std::string(setErrors[1]), "The Set Value operation takes no source attribute.");
    EXPECT_FALSE(set.CorrectOperation());
    EXPECT_EQ(set.m_nExecutionOrder, 1);

    COperationSubMap sub;
    sub.m_nExecutionOrder = 1;
    sub.m_sources.Add(MakePath("s.a", "String"));
    sub.m_strSubMapName = "M";
    sub.m_strSubMapType = "T";
    CStringArray subErrors;
    EXPECT_FALSE(sub.IsValidOperation(&subErrors));
    EXPECT_EQ(subErrors.GetSize(), 2);
    EXPECT_TRUE(sub.IsErrorFatal());

    COperationIdentity identity;
    identity.m_nExecutionOrder = 1;
    EXPECT_TRUE(identity.IsErrorFatal());
    identity.m_sources.Add(MakePath("s.a", "String"));
    identity.m_eDirection = EMapDirection::OTHER;
    EXPECT_TRUE(identity.IsValidOperation(nullptr));
    identity.m_sources[0].m_bValid1 = false;
    CStringArray pathErrors;
    EXPECT_FALSE(identity.IsValidOperation(&pathErrors));
    ASSERT_EQ(pathErrors.GetSize(), 1);
    EXPECT_EQ(std::string(pathErrors[0]), "The attribute path \"s.a\" does not exist in its business object.");
    EXPECT_FALSE(identity.IsErrorFatal());

    COperationCustom custom;
    custom.m_nExecutionOrder = 1;
    EXPECT_TRUE(custom.IsValidOperation(nullptr));
    EXPECT_EQ(std::string(custom.GetOperationName()), "Custom");
    EXPECT_EQ(std::string(custom.GetLabel()), "");
}

TEST(MapModel, CopiesAndSorting)
{
    COperations ops;
    const int orders[] = {3, -1, 2, 3};
    const char* paths[] = {"b", "", "B", "a"};
    for (int i = 0; i < 4; ++i) {
        auto* pOp = new COperationCopy;
        pOp->m_nExecutionOrder = orders[i];
        pOp->m_nDisplayOrder = 10 - i;
        pOp->m_destination = MakePath(paths[i], "String");
        ops.Add(pOp);
    }
    ops.SortByExecOrder();
    EXPECT_EQ(ops[0]->m_nExecutionOrder, -1);
    EXPECT_EQ(ops[3]->m_nExecutionOrder, 3);
    ops.SortByDisplayOrder();
    EXPECT_EQ(ops[0]->m_nDisplayOrder, 7);
    ops.SortByDestinationPath();
    std::string order;
    for (int i = 0; i < 4; ++i)
        order += std::string(ops[i]->m_destination.m_strPath) + ",";
    EXPECT_EQ(order, ",B,a,b,");
    COperations empty;
    empty.SortByExecOrder();

    COperationJoin join;
    join.m_delimiters.Add(";");
    join.m_sources.Add(MakePath("x.y", "int"));
    join.m_strComment = "c";
    COperationJoin copy(join);
    EXPECT_EQ(std::string(copy.m_delimiters[0]), ";");
    EXPECT_EQ(std::string(copy.m_sources[0].m_strPath), "x.y");
    EXPECT_EQ(std::string(copy.GetOperationName()), "Join");
}

TEST(MapModel, VariablesDirectionsAndProperties)
{
    CBusObjTmp five;
    for (int i = 0; i < 5; ++i)
        five.m_attrs.Add(CBusObjTmp::TmpVarAttr{i, "int", "a"});
    CBusObjTmp three;
    for (int i = 0; i < 3; ++i)
        three.m_attrs.Add(CBusObjTmp::TmpVarAttr{i, "String", "b"});
    three.m_strVarName = "three";
    five = three;
    EXPECT_EQ(five.m_attrs.GetSize(), 3);
    EXPECT_EQ(std::string(five.m_strVarName), "three");
    EXPECT_EQ(std::string(five.m_attrs[2].m_strAttrType), "String");

    for (int id : {1, 2, 3})
        EXPECT_EQ(EMapDirection::GetDirection(id).ToId(), id);
    for (int id : {0, -1, 4})
        EXPECT_TRUE(EMapDirection::GetDirection(id) == EMapDirection::UNKNOWN);
    EMapDirection copy = EMapDirection::GetDirection(2);
    EXPECT_EQ(std::string(copy.ToString()), "Generic to application");
    EXPECT_TRUE(copy == 2);
    EXPECT_TRUE(copy != EMapDirection::APP_TO_GEN);
    EXPECT_TRUE(EMapDirection::APP_TO_GEN.IsAppToGen());

    CMapProperties props;
    EXPECT_EQ(std::string(props.m_strConfigurationState), "active");
    EXPECT_EQ(props.m_nEntityPoolSize, 100);
    EXPECT_TRUE(props.m_eMapDirection == EMapDirection::UNKNOWN);
    EXPECT_TRUE(props.m_bImplicitDBTransactionBracketing);

    CBusObjs vars;
    vars.Add(new CBusObjIn);
    vars.Add(new CBusObjTmp);
    vars.RemoveAll();
    EXPECT_EQ(vars.GetSize(), 0);
}

} // namespace
