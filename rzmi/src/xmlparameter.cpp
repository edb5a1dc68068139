// Parameters and fields.
#include <rzmi/xmlparameter.h>

// Builds and reads the named containers that carry variables, as parameters and fields.
// Construction sets the name and appends a copy of the variable; reading walks the children and
// wraps each object or primitive in its own class.
IMPLEMENT_DYNAMIC(CXmlParameter, CXmlElement)
IMPLEMENT_DYNAMIC(CXmlField, CXmlElement)

CXmlParameter::CXmlParameter(LPCSTR lpszName, const CXmlVariable& variable, BOOL bArray)
    : CXmlParameter(lpszName, bArray)
{
    AddVariable(variable);
}

CXmlParameter::CXmlParameter(LPCSTR lpszName, BOOL bArray) : CXmlElement("parameter")
{
    SetName(lpszName);
    if (bArray)
        SetAttribute("storage", "array");
}

CXmlParameter::~CXmlParameter() = default;

void CXmlParameter::AddVariable(const CXmlVariable& variable)
{
    AppendChild(variable);
}

// The wrapper gets no document handle because it lives just long enough to read the tag. Prefixes
// are ignored, so "x:object" gives 1; any other tag, such as "error", gives 0.
int CXmlParameter::GetVariableType(const RZmiDOMElement* pElement)
{
    if (!pElement)
        return 0;
    CXmlElement e(const_cast<RZmiDOMElement*>(pElement), nullptr);
    CString tag = e.GetTagName();
    if (tag == "object")
        return 1;
    if (tag == "primitive")
        return 2;
    return 0;
}

// Skips children that are neither object nor primitive. The wrapper returned is newly allocated
// and the caller must delete it, yet its element still belongs to this parameter's tree.
CXmlVariable* CXmlParameter::VariableFrom(RZmiDOMElement* pElement) const
{
    for (; pElement; pElement = GetNextElementChild(pElement)) {
        switch (GetVariableType(pElement)) {
        case 1: return new CXmlObject(pElement, m_hDocument);
        case 2: return new CXmlPrimitive(pElement, m_hDocument);
        default: break;
        }
    }
    return nullptr;
}

CXmlVariable* CXmlParameter::GetFirstVariable() const
{
    return VariableFrom(GetFirstElementChild());
}

// Continues from the sibling after the previous variable's element, so that element must still be
// linked in the tree.
CXmlVariable* CXmlParameter::GetNextVariable(const CXmlVariable* pPrevious) const
{
    if (!pPrevious)
        return nullptr;
    return VariableFrom(GetNextElementChild(pPrevious->GetElement()));
}

CXmlField::CXmlField(LPCSTR lpszName, const CXmlVariable& variable) : CXmlElement("field")
{
    SetName(lpszName);
    AppendChild(variable);
}

CXmlField::~CXmlField() = default;
