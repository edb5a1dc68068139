// The in-memory records of a template's GUI definition: typed GUI
// properties with their default and possible values, the import table and
// the variable table; and the font of a diagram component as the template
// document stores it.
#pragma once

#include <flowwrightmodel/flowwrightmodel_export.h>

#include <afx/carray.h>
#include <afx/cstring.h>
#include <win/wintypes.h>

namespace flowwright {

// One value of a GUI property: a plain value or a range.
class FLOWWRIGHTMODEL_EXPORT CGUIPropertyValue {
public:
    CGUIPropertyValue() = default;
    static CGUIPropertyValue Value(const CString& strValue);
    static CGUIPropertyValue Range(const CString& strMin, const CString& strMax);

    bool IsRange() const { return m_bIsRange; }
    // The text of a plain value; empty for a range.
    CString GetValue() const { return m_bIsRange ? CString() : m_strFirst; }
    // The bounds of a range; empty for a plain value.
    CString GetMin() const { return m_bIsRange ? m_strFirst : CString(); }
    CString GetMax() const { return m_bIsRange ? m_strSecond : CString(); }

    bool m_bIsRange = false;
    bool m_bSecondFlag = false; // false in every value the document makes
    CString m_strFirst;         // the value, or the range's minimum
    CString m_strSecond;        // the range's maximum
};

using CGUIPropertyValueArray = CArray<CGUIPropertyValue, CGUIPropertyValue&>;

// One GUI property of the template or of a diagram.
class FLOWWRIGHTMODEL_EXPORT CGUIProperty {
public:
    CGUIProperty() = default;
    CGUIProperty(const CGUIProperty&) = delete;
    CGUIProperty& operator=(const CGUIProperty&) = delete;

    CString m_strName;
    CString m_strType;
    CString m_strDescription;
    int m_nMaxStringLength = -1; // -1: none
    int m_nMaxMultipleValues = -1;
    CGUIPropertyValueArray m_defaultValues;
    CGUIPropertyValueArray m_possibleValues;
};

// Held by pointer; the array's owner deletes the records (DeleteGUIProperties).
using CGUIPropertyArray = CArray<CGUIProperty*, CGUIProperty*>;
FLOWWRIGHTMODEL_EXPORT void DeleteGUIProperties(CGUIPropertyArray& properties);

class FLOWWRIGHTMODEL_EXPORT CTabularImport {
public:
    CString m_strImportName;
    CString m_strComment;
};

using CTabularImportArray = CArray<CTabularImport, CTabularImport&>;

class FLOWWRIGHTMODEL_EXPORT CTabularVariable {
public:
    CString m_strVarType;
    CString m_strObjectType;
    CString m_strVarName;
    CString m_strVarValue;
    CString m_strVarModifier1;
    CString m_strVarModifier2;
    CString m_strVarModifier3;
    CString m_strComment;
    bool m_bNeedsTwoStepInit = false;
    CString m_strFirstStepInit;
};

using CTabularVariableArray = CArray<CTabularVariable, CTabularVariable&>;

// The font of a component's label or of a free text.
class FLOWWRIGHTMODEL_EXPORT CDiagramFont {
public:
    CString m_strFaceName;
    int m_nPointSize = 0;
    int m_nHeight = 0;
    DWORD m_color = 0; // 0x00BBGGRR
    bool m_bItalic = false;
    bool m_bUnderline = false;
    bool m_bStrikeOut = false;
};

} // namespace flowwright
