// The agent property model: writing a property, copies and comparisons,
// incomplete properties, hidden values, the pointer set, and the copy a
// business object definition keeps.
#include <srvlink2/agentproperty.h>
#include <srvlink2/crzbusobjdef.h>

#include <xercesc/dom/DOM.hpp>

#include <gtest/gtest.h>

#include <memory>

using namespace srvlink2;

namespace {

std::unique_ptr<AgentProperty> Sample()
{
    auto p = std::make_unique<AgentProperty>();
    p->m_strName = "Owner";
    p->m_validValues.Add("a");
    p->m_validValues.Add("b");
    p->m_defaultValues.Add("b");
    p->m_actualValues.Add("a");
    auto* both = new CompleteCondition;
    auto* in = new InputCondition;
    in->m_strOperatorType = "equals";
    in->m_strSpecificValue = "x";
    both->m_inputs.Add(in);
    auto* dep = new DependentCondition;
    dep->m_strName = "Host";
    both->m_dependents.Add(dep);
    p->m_conditions.Add(both);
    auto* onlyInput = new CompleteCondition;
    onlyInput->m_inputs.Add(new InputCondition);
    p->m_conditions.Add(onlyInput);
    return p;
}

TEST(AgentPropertyTest, WritesTheElementWithValidValuesBeforeDefaultsAndOnlyCompleteConditions)
{
    const std::unique_ptr<AgentProperty> p = Sample();
    EXPECT_EQ(p->ToXmlText(),
              "<Property Name=\"Owner\" cardinality=\"1\" isHidden=\"No\" isMultiple=\"No\" isReadOnly=\"No\" "
              "isRequired=\"Yes\"><ValidType>5</ValidType><ValidValues><Value>a</Value><Value>b</Value>"
              "<DefaultValue>b</DefaultValue></ValidValues><Dependencies><InputCondition isDynamic=\"No\" "
              "operator=\"equals\" specificValue=\"x\" specificValueType=\"\"/><DependentCondition "
              "isDynamic=\"No\" name=\"Host\" operator=\"\" specificValue=\"\" specificValueType=\"\"/>"
              "</Dependencies></Property>");

    AgentProperty noValid;
    noValid.m_defaultValues.Add("d");
    EXPECT_EQ(noValid.ToXmlText().Find("ValidValues"), -1);

    // The array's text parses and reads back (operator types are written as
    // "operator", so they read back empty).
    AgentPropArray props;
    props.m_bOwner = true;
    props.Add(Sample().release());
    DOM_Document doc = props.ToDOMDocument();
    ASSERT_TRUE(doc);
    CPXKAgentDOM reader;
    AgentPropArray back;
    back.m_bOwner = true;
    reader.Populate(doc->getDocumentElement(), &back);
    ASSERT_EQ(back.GetSize(), 1);
    EXPECT_EQ(back[0]->m_validValues.GetSize(), 2);
    ASSERT_EQ(back[0]->m_conditions.GetSize(), 1);
    EXPECT_EQ(back[0]->m_conditions[0]->m_inputs[0]->m_strOperatorType, "");
}

TEST(AgentPropertyTest, CopiesAreDeepAndComparisonsIgnoreExcludedProperties)
{
    AgentPropArray props;
    props.m_bOwner = true;
    props.Add(Sample().release());
    props.Add(new AgentProperty);
    AgentPropArray copy(props);
    EXPECT_TRUE(copy == props);
    EXPECT_NE(copy[0], props[0]);
    EXPECT_NE(copy[0]->m_conditions[0], props[0]->m_conditions[0]);
    copy[0]->m_conditions[0]->m_dependents[0]->m_strName = "Port";
    EXPECT_EQ(props[0]->m_conditions[0]->m_dependents[0]->m_strName, "Host");
    EXPECT_FALSE(copy == props);
    copy[0]->m_bExcluded = TRUE;
    EXPECT_TRUE(copy == props);
    copy[1]->m_actualValues.Add("x");
    EXPECT_FALSE(copy == props);
}

TEST(AgentPropertyTest, IncompleteMeansRequiredWithOnlyBlankValues)
{
    AgentPropArray props;
    props.m_bOwner = true;
    const struct {
        const char* name;
        BOOL required;
        const char* value; // null: no value at all
    } cases[] = {{"blank", TRUE, "   "}, {"none", TRUE, nullptr}, {"filled", TRUE, " x "}, {"optional", FALSE, ""}};
    for (const auto& c : cases) {
        auto* p = new AgentProperty;
        p->m_strName = c.name;
        p->m_bIsRequired = c.required;
        if (c.value)
            p->m_actualValues.Add(c.value);
        props.Add(p);
    }
    std::unique_ptr<CStringArray> names(props.GetIncompleteProperties());
    ASSERT_NE(names, nullptr);
    ASSERT_EQ(names->GetSize(), 2);
    EXPECT_EQ((*names)[0], "blank");
    EXPECT_EQ((*names)[1], "none");
    props.FindProperty("blank")->m_actualValues[0] = "y";
    props.FindProperty("none")->m_bIsRequired = FALSE;
    EXPECT_EQ(props.GetIncompleteProperties(), nullptr);
}

TEST(AgentPropertyTest, HiddenValuesAreSealedWithThePasswordEncryptionAndOpenAgain)
{
    AgentPropArray props;
    props.m_bOwner = true;
    auto* hidden = new AgentProperty;
    hidden->m_bIsHidden = TRUE;
    hidden->m_actualValues.Add("s3cret-value");
    auto* plain = new AgentProperty;
    plain->m_actualValues.Add("visible");
    props.Add(hidden);
    props.Add(plain);

    EXPECT_FALSE(props.DoEncoding(2));
    EXPECT_EQ(hidden->m_actualValues[0], "s3cret-value");
    ASSERT_TRUE(props.DoEncoding(0));
    const CString sealed = hidden->m_actualValues[0];
    EXPECT_EQ(sealed.Find("s3cret"), -1);
    EXPECT_EQ(sealed.Left(2), "00"); // the per-user sealed form, not the reversible encoder's
    EXPECT_EQ(plain->m_actualValues[0], "visible");
    ASSERT_TRUE(props.DoEncoding(1));
    EXPECT_EQ(hidden->m_actualValues[0], "s3cret-value");
}

TEST(AgentPropertyTest, PointerSetOperations)
{
    int a = 0, b = 0, c = 0;
    CPointerArray set;
    EXPECT_EQ(set.First(), CPointerArray::EmptyMarker());
    EXPECT_NE(set.First(), nullptr);
    set.Add(&b);
    set.Add(&a);
    CPointerArray other;
    other.Add(&a);
    other.Add(&c);
    set.Union(other);
    ASSERT_EQ(set.GetSize(), 3);
    EXPECT_EQ(set.Last(), &c);
    EXPECT_EQ(set.Remove(&a), 1);
    EXPECT_EQ(set.Remove(&a), -1);
    EXPECT_EQ(set.Truncate(1), 1);
    EXPECT_EQ(set.Truncate(5), 0);

    CPointerArray x, y;
    x.Add(&b);
    x.Add(&a);
    y.Add(&a);
    y.Add(&b);
    EXPECT_TRUE(x == y);
    EXPECT_LT(reinterpret_cast<uintptr_t>(x[0]), reinterpret_cast<uintptr_t>(x[1])); // both now sorted
    EXPECT_LT(reinterpret_cast<uintptr_t>(y[0]), reinterpret_cast<uintptr_t>(y[1]));
}

TEST(AgentPropertyTest, ADefinitionKeepsItsOwnCopyOfTheAgentsProperties)
{
    CRZBusObjDef def("Customer", nullptr, 0);
    AgentPropArray props;
    props.m_bOwner = true;
    props.Add(Sample().release());
    EXPECT_TRUE(def.SetTornixProperties(props));
    props[0]->m_strName = "Changed";
    ASSERT_NE(def.GetTornixProperties(), nullptr);
    EXPECT_EQ((*def.GetTornixProperties())[0]->m_strName, "Owner");
    EXPECT_FALSE(def.SetTornixProperties(props));
    EXPECT_EQ((*def.GetTornixProperties())[0]->m_strName, "Changed");
}

} // namespace
