// The template document's GUI definitions: the template's GUI properties,
// imports, free sections and variables, and each scenario's description,
// section and variables.
#include <flowwrightmodel/czttemplatedom.h>

#include "templatedom_p.h"

#include <afx/ccombobox.h>
#include <afx/cstringarray.h>

#include <cstdlib>

namespace flowwright {
namespace {

// Translates between the template's DOM tree and plain arrays or strings that callers edit.
// Readers refill the caller's containers, trimming most text but not comments or sections; writers
// clear a list element's children and rebuild them from the array, so a list is replaced rather
// than merged. Variable lists go through the same helpers whether they belong to the template or
// to a scenario. GUI properties are heap objects held by pointer: ReadGUIProperties fills the
// array and DeleteGUIProperties frees it.
CString Trimmed(CString strText)
{
    // The parameter is a by-value copy, so trimming leaves the caller's string as it was.
    strText.Trim();
    return strText;
}

// Compares without regard to case. An empty type matches nothing, even if the filter holds an
// empty entry. An empty filter also gives false here, so callers that take it to mean "no
// restriction" test for that first.
bool MatchesFilter(const CString& strType, const CStringArray& filter)
{
    if (strType.IsEmpty())
        return false;
    for (INT_PTR i = 0; i < filter.GetSize(); ++i)
        if (strType.CompareNoCase(filter[i]) == 0)
            return true;
    return false;
}

// Keeps the order of first appearance. The comparison is case-sensitive, unlike MatchesFilter:
// "Name" and "name" stay two entries.
void AddOnce(CStringArray& names, const CString& strName)
{
    for (INT_PTR i = 0; i < names.GetSize(); ++i)
        if (names[i] == strName)
            return;
    names.Add(strName);
}

// The text of an element, or none for an empty text: the element is then written empty.
const char* TextOrNone(bool bWithText, const CString& strText)
{
    return bWithText ? strText.GetString() : nullptr;
}

} // namespace

CGUIPropertyValue CGUIPropertyValue::Value(const CString& strValue)
{
    CGUIPropertyValue value;
    value.m_strFirst = strValue;
    return value;
}

// The bounds are kept as text in the order given; nothing here checks that the minimum is below
// the maximum.
CGUIPropertyValue CGUIPropertyValue::Range(const CString& strMin, const CString& strMax)
{
    CGUIPropertyValue value;
    value.m_bIsRange = true;
    value.m_strFirst = strMin;
    value.m_strSecond = strMax;
    return value;
}

// The array owns its properties. Emptying it after the deletes keeps callers from reaching freed
// objects, and null slots do no harm because deleting null does nothing.
void DeleteGUIProperties(CGUIPropertyArray& properties)
{
    for (INT_PTR i = 0; i < properties.GetSize(); ++i)
        delete properties[i];
    properties.RemoveAll();
}

// ---- The template's and the scenarios' GUI definitions ----

DOM_Element CZTTemplateDOM::LocateOrAddGUITemplateDefinition()
{
    // Looks up first and adds the skeleton only when the definition is missing, then looks up
    // again to get the new element. The result can still be null, for instance without a root, so
    // callers have to test it.
    DOM_Element definition = LocateElement(Root(), "GUITemplateDefinition", true);
    if (definition == nullptr && Root() != nullptr) {
        AddGUITemplateSkeleton(Root());
        definition = LocateElement(Root(), "GUITemplateDefinition", true);
    }
    return definition;
}

// Outputs are emptied before the lookup, so a failed lookup leaves them blank instead of holding
// values of an earlier template. Reading can change the document, because a missing definition is
// added on the way.
void CZTTemplateDOM::ReadGUITemplateDefinition(CTabularImportArray& imports, CTabularVariableArray& variables,
                                               CString& strSection1, CString& strSection2, CString& strSection3)
{
    imports.RemoveAll();
    variables.RemoveAll();
    strSection1.Empty();
    strSection2.Empty();
    strSection3.Empty();
    DOM_Element definition = LocateOrAddGUITemplateDefinition();
    if (definition == nullptr)
        return;
    ReadGUIImports(LocateElement(definition, "GUIImports", true), imports);
    strSection1 = TextAt(definition, "GUIUserSection1", true);
    strSection2 = TextAt(definition, "GUIUserSection2", true);
    strSection3 = TextAt(definition, "GUIUserSection3", true);
    ReadGUIVariables(LocateElement(definition, "GUIVariables", true), variables);
}

// Expects the child elements to exist already, since it locates them and adds none itself; the
// skeleton is what supplies them in a new definition.
void CZTTemplateDOM::WriteGUITemplateDefinition(const CTabularImportArray& imports,
                                                const CTabularVariableArray& variables, const CString& strSection1,
                                                const CString& strSection2, const CString& strSection3)
{
    DOM_Element definition = LocateOrAddGUITemplateDefinition();
    if (definition == nullptr)
        return;
    WriteGUIImports(LocateElement(definition, "GUIImports", true), imports);
    SetElementValueString(LocateElement(definition, "GUIUserSection1", true), strSection1);
    SetElementValueString(LocateElement(definition, "GUIUserSection2", true), strSection2);
    SetElementValueString(LocateElement(definition, "GUIUserSection3", true), strSection3);
    WriteGUIVariables(LocateElement(definition, "GUIVariables", true), variables);
}

void CZTTemplateDOM::ReadScenarioDefinition(const CString& strScenario, CString& strDescription,
                                            CTabularVariableArray& variables, CString& strSection1)
{
    DOM_Element definition = LocateElement(LocateScenario(strScenario, true), "GUIDefinition", true);
    strDescription = TextAt(definition, "Desc", true);
    strSection1 = TextAt(definition, "GUIUserSection1", true);
    // Either branch discards the previous contents of the array, so a scenario without a list does
    // not inherit the variables of the one read before.
    DOM_Element list = LocateElement(definition, "GUIVariables", true);
    if (list != nullptr)
        ReadGUIVariables(list, variables);
    else
        variables.RemoveAll();
}

void CZTTemplateDOM::WriteScenarioDefinition(const CString& strScenario, const CString& strDescription,
                                             const CTabularVariableArray& variables, const CString& strSection1)
{
    DOM_Element definition = LocateElement(LocateScenario(strScenario, true), "GUIDefinition", true);
    if (definition == nullptr)
        return;
    SetElementValueString(LocateElement(definition, "Desc", true), strDescription);
    SetElementValueString(LocateElement(definition, "GUIUserSection1", true), strSection1);
    // A scenario has just one section in this interface; whatever second section the document held
    // is overwritten here.
    SetElementValueString(LocateElement(definition, "GUIUserSection2", true), "");
    WriteGUIVariables(LocateElement(definition, "GUIVariables", true), variables);
}

// ---- Imports and variables ----

void CZTTemplateDOM::ReadGUIImports(DOM_Element element, CTabularImportArray& imports)
{
    // Leaves the array untouched for a missing list, so the caller must have emptied it, as
    // ReadGUITemplateDefinition does.
    if (element == nullptr)
        return;
    imports.RemoveAll();
    for (DOM_Element p = FirstChildElement(element); p != nullptr; p = NextSiblingElement(p)) {
        if (GetElementTag(p) != "GUIImport")
            continue;
        CTabularImport entry;
        entry.m_strImportName = Trimmed(TextAt(p, "ImportName", true));
        // The comment keeps its surrounding blanks, while the import name is trimmed.
        entry.m_strComment = TextAt(p, "Comment", true);
        imports.Add(entry);
    }
}

void CZTTemplateDOM::WriteGUIImports(DOM_Element element, const CTabularImportArray& imports)
{
    if (element == nullptr)
        return;
    // Without this, each save would append the entries to the ones already stored. It also drops
    // children that the reader skips as unknown tags.
    RemoveAllChildren(element);
    for (INT_PTR i = 0; i < imports.GetSize(); ++i) {
        DOM_Element entry = AddElement(element, "GUIImport");
        AddElement(entry, "ImportName", imports[i].m_strImportName.GetString());
        AddElement(entry, "Comment", imports[i].m_strComment.GetString());
    }
}

void CZTTemplateDOM::ReadGUIVariables(DOM_Element element, CTabularVariableArray& variables)
{
    variables.RemoveAll();
    for (DOM_Element p = FirstChildElement(element); p != nullptr; p = NextSiblingElement(p)) {
        if (GetElementTag(p) != "GUIVariable")
            continue;
        // A fresh object per entry, so the two-step fields of one variable cannot carry over to
        // the next.
        CTabularVariable variable;
        variable.m_strVarType = Trimmed(TextAt(p, "VarType", true));
        DOM_Element objectType = LocateElement(p, "ObjectType", false);
        // A missing ObjectType falls back to the variable's own type: VarType "CFoo" alone gives
        // "CFoo" for both. An ObjectType that is present but empty stays empty. WriteGUIVariables
        // writes the element out, so the fallback becomes explicit after a save.
        if (objectType == nullptr) {
            variable.m_strObjectType = variable.m_strVarType;
        } else {
            variable.m_strObjectType = Trimmed(GetElementValueString(objectType));
            // Blanks and case are ignored, so " yes " counts. With other text or no attribute, the
            // flag keeps its initial value and FirstStepInit is not read.
            if (Trimmed(GetAttribString(objectType, "NeedsTwoStepInit")).CompareNoCase("Yes") == 0) {
                variable.m_bNeedsTwoStepInit = true;
                variable.m_strFirstStepInit = Trimmed(TextAt(p, "FirstStepInit", false));
            }
        }
        variable.m_strVarName = Trimmed(TextAt(p, "VarName", true));
        variable.m_strVarValue = Trimmed(TextAt(p, "VarValue", true));
        variable.m_strVarModifier1 = Trimmed(TextAt(p, "VarModifier1", true));
        variable.m_strVarModifier2 = Trimmed(TextAt(p, "VarModifier2", true));
        variable.m_strVarModifier3 = Trimmed(TextAt(p, "VarModifier3", true));
        variable.m_strComment = TextAt(p, "Comment", true);
        // Variables with an empty name or type are kept here, so an editor can show them;
        // CollectVariableNames is where nameless ones are left out.
        variables.Add(variable);
    }
}

void CZTTemplateDOM::WriteGUIVariables(DOM_Element element, const CTabularVariableArray& variables)
{
    if (element == nullptr)
        return;
    RemoveAllChildren(element);
    for (INT_PTR i = 0; i < variables.GetSize(); ++i) {
        const CTabularVariable& variable = variables[i];
        DOM_Element entry = AddElement(element, "GUIVariable");
        AddElement(entry, "VarType", variable.m_strVarType.GetString());
        DOM_Element objectType = AddElement(entry, "ObjectType", variable.m_strObjectType.GetString());
        SetAttribute(objectType, "NeedsTwoStepInit", variable.m_bNeedsTwoStepInit);
        AddElement(entry, "VarName", variable.m_strVarName.GetString());
        AddElement(entry, "VarValue", variable.m_strVarValue.GetString());
        // The element is written for one-step variables too, but without text, so a leftover
        // first-step value is not stored when the flag is off.
        AddElement(entry, "FirstStepInit", TextOrNone(variable.m_bNeedsTwoStepInit, variable.m_strFirstStepInit));
        AddElement(entry, "VarModifier1", variable.m_strVarModifier1.GetString());
        AddElement(entry, "VarModifier2", variable.m_strVarModifier2.GetString());
        AddElement(entry, "VarModifier3", variable.m_strVarModifier3.GetString());
        AddElement(entry, "Comment", variable.m_strComment.GetString());
    }
}

// Gathers distinct names in document order, replacing what the array held. With an empty filter a
// name suffices; otherwise the declared type or the object type must match. With the filter
// "CFoo", a variable of type "IFoo" and object type "cfoo" is listed.
void CZTTemplateDOM::CollectVariableNames(DOM_Element variables, const CStringArray& filter, CStringArray& names)
{
    names.RemoveAll();
    for (DOM_Element p = FirstChildElement(variables); p != nullptr; p = NextSiblingElement(p)) {
        if (GetElementTag(p) != "GUIVariable")
            continue;
        const CString strName = Trimmed(TextAt(p, "VarName", true));
        if (strName.IsEmpty())
            continue;
        if (filter.GetSize() == 0) {
            AddOnce(names, strName);
            continue;
        }
        const CString strType = Trimmed(TextAt(p, "VarType", true));
        const CString strObjectType = Trimmed(TextAt(p, "ObjectType", false));
        if (MatchesFilter(strType, filter) || MatchesFilter(strObjectType, filter))
            AddOnce(names, strName);
    }
}

void CZTTemplateDOM::ReadTemplateVariables(const CStringArray& filter, CStringArray& names)
{
    names.RemoveAll();
    // Looks up without adding the skeleton, so listing names does not alter the document, unlike
    // ReadGUITemplateDefinition.
    DOM_Element variables = LocateElement(LocateElement(Root(), "GUITemplateDefinition", true), "GUIVariables", true);
    if (variables != nullptr)
        CollectVariableNames(variables, filter, names);
}

void CZTTemplateDOM::ReadScenarioVariables(const CString& strScenario, const CStringArray& filter, CStringArray& names)
{
    // The array is emptied only inside CollectVariableNames. With no scenario name or no list
    // found, earlier entries remain, so pass a fresh array as FillVariableCombo does.
    if (strScenario.IsEmpty())
        return;
    DOM_Element definition = LocateElement(LocateScenario(strScenario, true), "GUIDefinition", true);
    DOM_Element variables = LocateElement(definition, "GUIVariables", true);
    if (variables != nullptr)
        CollectVariableNames(variables, filter, names);
}

// Appends to what the combo box already holds, the template's names before the scenario's; a
// caller that refills it has to clear it first. An empty scenario name adds the template's names
// alone.
void CZTTemplateDOM::FillVariableCombo(CComboBox* pCombo, const CStringArray& filter, const CString& strScenario)
{
    if (pCombo == nullptr)
        return;
    CStringArray names;
    ReadTemplateVariables(filter, names);
    for (INT_PTR i = 0; i < names.GetSize(); ++i)
        pCombo->AddString(names[i]);
    CStringArray scenarioNames;
    ReadScenarioVariables(strScenario, filter, scenarioNames);
    for (INT_PTR i = 0; i < scenarioNames.GetSize(); ++i)
        pCombo->AddString(scenarioNames[i]);
}

// Stops at the first variable that has both a type and a name. Blank or half-filled entries do not
// count: type "int" without a name leaves the search going.
bool CZTTemplateDOM::HasScenarioVariables()
{
    DOM_Element scenarios = LocateElement(Root(), "Scenarios", true);
    for (DOM_Element scenario = FirstChildElement(scenarios); scenario != nullptr;
         scenario = NextSiblingElement(scenario)) {
        DOM_Element variables = LocateElement(LocateElement(scenario, "GUIDefinition", true), "GUIVariables", true);
        for (DOM_Element p = FirstChildElement(variables); p != nullptr; p = NextSiblingElement(p)) {
            if (GetElementTag(p) != "GUIVariable")
                continue;
            if (!Trimmed(TextAt(p, "VarType", true)).IsEmpty() && !Trimmed(TextAt(p, "VarName", true)).IsEmpty())
                return true;
        }
    }
    return false;
}

// ---- GUI properties ----

void CZTTemplateDOM::ReadGUIProperties(const CString& strSection, const CString& strGroup,
                                       CGUIPropertyArray& properties)
{
    // Frees the objects of an earlier read, so pointers taken from this array before the call are
    // invalid afterwards.
    DeleteGUIProperties(properties);
    // Empties the array and makes it grow ten slots at a time.
    properties.SetSize(0, 10);
    DOM_Element section = LocateElement(Root(), strSection, true);
    DOM_Element group = section != nullptr ? LocateElement(section, strGroup, false) : nullptr;
    // ParseGUIProperty returns null for elements to skip, so the array receives real objects only
    // and takes over their ownership.
    for (DOM_Element p = FirstChildElement(group); p != nullptr; p = NextSiblingElement(p))
        if (CGUIProperty* pProperty = ParseGUIProperty(p))
            properties.Add(pProperty);
}

// Returns a new object that the caller must delete, or null when the tag differs or the name or
// type is blank. These checks come before the allocation, so the early returns have nothing to
// free.
CGUIProperty* CZTTemplateDOM::ParseGUIProperty(DOM_Element element)
{
    if (element == nullptr || GetElementTag(element) != "GUIProperty")
        return nullptr;
    const CString strName = Trimmed(GetAttribString(element, "Name"));
    if (strName.IsEmpty())
        return nullptr;
    const CString strType = Trimmed(TextAt(element, "GUIPropertyType", true));
    if (strType.IsEmpty())
        return nullptr;
    auto* pProperty = new CGUIProperty;
    pProperty->m_strName = strName;
    pProperty->m_strType = strType;
    pProperty->m_strDescription = Trimmed(TextAt(element, "Desc", true));
    const CString strMaxLength = Trimmed(TextAt(element, "MaxStringLength", true));
    // A length applies to strings only: "40" gives 40 for type "String" and -1 for another type.
    // An empty text leaves the initial value. Text that is not a number becomes 0, which
    // WriteGUIPropertyBody stores like -1, as an empty element.
    if (!strMaxLength.IsEmpty())
        pProperty->m_nMaxStringLength = strType.CompareNoCase("String") == 0 ? std::atoi(strMaxLength) : -1;
    const CString strMaxValues = Trimmed(TextAt(element, "MaxMultipleValues", true));
    // A Boolean holds a single value, so a stored "5" becomes 1 for it but stays 5 for other
    // types.
    if (!strMaxValues.IsEmpty())
        pProperty->m_nMaxMultipleValues = strType.CompareNoCase("Boolean") == 0 ? 1 : std::atoi(strMaxValues);
    if (DOM_Element defaults = LocateElement(element, "DefaultValues", true))
        ReadPropertyValueList(defaults, pProperty->m_defaultValues);
    if (DOM_Element possible = LocateElement(element, "PossibleValues", true))
        ReadPropertyValueList(possible, pProperty->m_possibleValues);
    return pProperty;
}

// Plain values come first and ranges after them, because the document keeps them in separate
// lists.
void CZTTemplateDOM::ReadPropertyValueList(DOM_Element element, CGUIPropertyValueArray& values)
{
    values.RemoveAll();
    values.SetSize(0, 10);
    if (element == nullptr)
        return;
    DOM_Element plain = LocateElement(element, "Values", true);
    for (DOM_Element p = FirstChildElement(plain); p != nullptr; p = NextSiblingElement(p)) {
        if (GetElementTag(p) != "GUIPropertyValue")
            continue;
        // An empty value is kept as an entry, whereas a range lacking one of its bounds is dropped
        // below.
        CGUIPropertyValue value = CGUIPropertyValue::Value(Trimmed(GetElementValueString(p)));
        values.Add(value);
    }
    DOM_Element ranges = LocateElement(element, "Ranges", true);
    for (DOM_Element p = FirstChildElement(ranges); p != nullptr; p = NextSiblingElement(p)) {
        if (GetElementTag(p) != "Range")
            continue;
        const CString strMin = Trimmed(TextAt(p, "Min", true));
        const CString strMax = Trimmed(TextAt(p, "Max", true));
        if (strMin.IsEmpty() || strMax.IsEmpty())
            continue;
        CGUIPropertyValue value = CGUIPropertyValue::Range(strMin, strMax);
        values.Add(value);
    }
}

void CZTTemplateDOM::WriteGUIProperties(const CString& strSection, const CString& strGroup,
                                        const CGUIPropertyArray& properties)
{
    DOM_Element section = LocateElement(Root(), strSection, true);
    if (section == nullptr)
        return;
    DOM_Element group = LocateElement(section, strGroup, false);
    if (group == nullptr) {
        group = AddElement(section, strGroup.GetString());
        // The general properties come before the probes' in the document type.
        DOM_Element first = FirstChildElement(section);
        // A new group lands at the end, so a section holding [A] becomes [A, GeneralProperties]
        // and, after the move, [GeneralProperties, A]. When the group is the sole child, the move
        // is skipped: once removed, it could not serve as its own insertion point.
        if (group != nullptr && strGroup == "GeneralProperties" && first != group)
            section->insertBefore(section->removeChild(group), first);
    }
    RemoveAllChildren(group);
    for (INT_PTR i = 0; i < properties.GetSize(); ++i) {
        const CGUIProperty* pProperty = properties[i];
        if (pProperty == nullptr)
            continue;
        DOM_Element element = AddElement(group, "GUIProperty");
        SetAttribute(element, "Name", pProperty->m_strName.GetString());
        WriteGUIPropertyBody(element, *pProperty);
    }
}

// Limits of zero or less are written as empty elements, which ParseGUIProperty reads back as "not
// given". The elements themselves are still written, so the body has the same children for each
// property.
void CZTTemplateDOM::WriteGUIPropertyBody(DOM_Element element, const CGUIProperty& property)
{
    AddElement(element, "GUIPropertyType", property.m_strType.GetString());
    AddElement(element, "Desc", property.m_strDescription.GetString());
    if (property.m_nMaxStringLength > 0)
        AddElement(element, "MaxStringLength", property.m_nMaxStringLength);
    else
        AddElement(element, "MaxStringLength");
    if (property.m_nMaxMultipleValues > 0)
        AddElement(element, "MaxMultipleValues", property.m_nMaxMultipleValues);
    else
        AddElement(element, "MaxMultipleValues");
    WritePropertyValueList(AddElement(element, "DefaultValues"), property.m_defaultValues);
    WritePropertyValueList(AddElement(element, "PossibleValues"), property.m_possibleValues);
}

void CZTTemplateDOM::WritePropertyValueList(DOM_Element element, const CGUIPropertyValueArray& values)
{
    // Both lists are created even if one stays empty.
    DOM_Element plain = AddElement(element, "Values");
    DOM_Element ranges = AddElement(element, "Ranges");
    if (plain == nullptr || ranges == nullptr)
        return;
    for (INT_PTR i = 0; i < values.GetSize(); ++i) {
        const CGUIPropertyValue& value = values[i];
        // Splitting by kind loses the mixed order: 5, 1 to 3, 7 is stored as values 5 and 7 plus
        // the range 1 to 3, and reads back as 5, 7, 1 to 3.
        if (value.IsRange()) {
            DOM_Element range = AddElement(ranges, "Range");
            AddElement(range, "Min", value.GetMin().GetString());
            AddElement(range, "Max", value.GetMax().GetString());
        } else {
            AddElement(plain, "GUIPropertyValue", value.GetValue().GetString());
        }
    }
}

// Applies the same tag, name and type conditions as ParseGUIProperty but allocates no property
// objects, so there is nothing to free. Repeated names are listed as often as they occur.
void CZTTemplateDOM::ListGUIPropertyNames(const CString& strSection, const CString& strGroup,
                                          const CStringArray& filter, CStringArray& names)
{
    names.RemoveAll();
    names.SetSize(0, 10);
    DOM_Element section = LocateElement(Root(), strSection, true);
    DOM_Element group = section != nullptr ? LocateElement(section, strGroup, false) : nullptr;
    for (DOM_Element p = FirstChildElement(group); p != nullptr; p = NextSiblingElement(p)) {
        if (GetElementTag(p) != "GUIProperty")
            continue;
        const CString strName = Trimmed(GetAttribString(p, "Name"));
        if (strName.IsEmpty())
            continue;
        const CString strType = Trimmed(TextAt(p, "GUIPropertyType", true));
        if (strType.IsEmpty())
            continue;
        // An empty filter lets each named and typed property through.
        if (filter.GetSize() == 0 || MatchesFilter(strType, filter))
            names.Add(strName);
    }
}

} // namespace flowwright
