// Map operations: attribute paths, the seven kinds with their validity and
// fatality rules, and the owning, sortable list.
#include <utils/operation.h>

#include "ownedptrarray_p.h"
#include "utilsmain_p.h"
#include "utilsres.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

// A resource text with %1 (and %2) filled in.
CString Message(UINT nID, const char* psz1, const char* psz2 = "")
{
    CString strText;
    strText.FormatMessage(UtilsLoadString(nID).GetString(), psz1, psz2);
    return strText;
}

void AddError(CStringArray* pErrors, const CString& strText)
{
    if (pErrors != nullptr)
        pErrors->Add(strText);
}

int Sign(int a, int b)
{
    return (a > b) - (a < b);
}

} // namespace

// ---- COperationBase::BOAttrPath ----

#if !SUITE_EARLIER_GENERATION
const char COperationBase::BOAttrPath::g_VerbPostfix[] = "[Verb]";
#endif

COperationBase::BOAttrPath::BOAttrPath() = default;

COperationBase::BOAttrPath::BOAttrPath(const BOAttrPath& other) = default;

COperationBase::BOAttrPath& COperationBase::BOAttrPath::operator=(const BOAttrPath& other) = default;

void COperationBase::BOAttrPath::Empty()
{
    *this = BOAttrPath();
}

#if SUITE_EARLIER_GENERATION
CString COperationBase::BOAttrPath::GetBOVarName()
{
    const int nDot = m_strPath.Find('.');
    return nDot < 0 ? CString() : m_strPath.Left(nDot);
}

CString COperationBase::BOAttrPath::GetAttrName()
{
    const int nDot = m_strPath.Find('.');
    return nDot < 0 ? m_strPath : m_strPath.Mid(nDot + 1);
}

CString COperationBase::BOAttrPath::GetBOTypeName()
{
    const CString strVar = GetBOVarName();
    return strVar.GetLength() <= 3 ? CString() : strVar.Mid(3);
}
#else
CString COperationBase::BOAttrPath::GetBOVarName() const
{
    const int nDot = m_strPath.Find('.');
    if (nDot < 0 || (nDot == 0 && m_strPath.Find('.', 1) < 0))
        return m_strPath;
    return m_strPath.Left(nDot);
}

CString COperationBase::BOAttrPath::GetAttrName() const
{
    if (m_strPath.Find('.', 1) < 0)
        return CString();
    return m_strPath.Mid(m_strPath.Find('.') + 1);
}

CString COperationBase::BOAttrPath::GetLabel() const
{
    const CString strLabel = m_strPath.Find('.', 1) < 0 ? m_strPath : m_strPath.Mid(m_strPath.Find('.') + 1);
    return m_bVerb ? Message(IDS_OP_LABEL_VERB, strLabel) : strLabel;
}

CString COperationBase::BOAttrPath::GetFullLabel() const
{
    return m_bVerb ? Message(IDS_OP_LABEL_VERB, m_strPath) : m_strPath;
}

CString COperationBase::BOAttrPath::GetUniqueIdentifier() const
{
    return MakeUniqueIdentifer(m_strPath, m_bVerb);
}

CString COperationBase::BOAttrPath::MakeUniqueIdentifer(const CString& strPath, bool bVerb)
{
    return bVerb ? strPath + g_VerbPostfix : strPath;
}

bool COperationBase::BOAttrPath::IsVerbIdentifier(const CString& strIdentifier)
{
    const int nPostfix = static_cast<int>(sizeof g_VerbPostfix - 1);
    return strIdentifier.GetLength() >= nPostfix && strIdentifier.Right(nPostfix) == g_VerbPostfix;
}

CString COperationBase::BOAttrPath::GetPathFromIdentifier(const CString& strIdentifier)
{
    if (!IsVerbIdentifier(strIdentifier))
        return strIdentifier;
    return strIdentifier.Left(strIdentifier.GetLength() - static_cast<int>(sizeof g_VerbPostfix - 1));
}

bool COperationBase::BOAttrPath::operator==(const CString& strIdentifier) const
{
    return GetUniqueIdentifier() == strIdentifier;
}

bool COperationBase::BOAttrPath::operator!=(const CString& strIdentifier) const
{
    return !(*this == strIdentifier);
}
#endif

bool COperationBase::BOAttrPath::operator!=(const BOAttrPath& other) const
{
#if SUITE_EARLIER_GENERATION
    const bool bVerbDiffers = false;
#else
    const bool bVerbDiffers = m_bVerb != other.m_bVerb;
#endif
    return m_bTempVar != other.m_bTempVar || m_bBusObj != other.m_bBusObj || m_bMultiple != other.m_bMultiple ||
           bVerbDiffers || m_strAttrType != other.m_strAttrType || m_strPath != other.m_strPath ||
           m_bValid1 != other.m_bValid1 || m_bValid2 != other.m_bValid2;
}

bool COperationBase::BOAttrPath::IsValidPath(CStringArray* pErrors) const
{
    if (m_bValid1 && m_bValid2)
        return true;
    if (!m_bValid1)
        AddError(pErrors, Message(IDS_OP_PATH_INVALID1, m_strPath));
    if (!m_bValid2)
        AddError(pErrors, Message(IDS_OP_PATH_INVALID2, m_strPath));
    return false;
}

// ---- COperationBase ----

COperationBase::COperationBase() : COperationBase(IDS_OP_NAME_BASE) {}

COperationBase::COperationBase(UINT nNameId) : m_strOperationName(UtilsLoadString(nNameId)) {}

COperationBase::COperationBase(const COperationBase& other)
{
    Copy(other);
}

COperationBase& COperationBase::operator=(const COperationBase& other)
{
    Copy(other);
    return *this;
}

COperationBase::~COperationBase() = default;

void COperationBase::Copy(const COperationBase& other)
{
    if (this == &other)
        return;
    m_strOperationName = other.m_strOperationName;
    m_bAutoUpgrade = other.m_bAutoUpgrade;
    m_nExecutionOrder = other.m_nExecutionOrder;
    m_nDisplayOrder = other.m_nDisplayOrder;
    m_strBusObjVersion = other.m_strBusObjVersion;
    m_strComment = other.m_strComment;
    m_strReferencedCode = other.m_strReferencedCode;
    m_sources.SetSize(other.m_sources.GetSize());
    for (INT_PTR i = 0; i < other.m_sources.GetSize(); ++i)
        m_sources[i] = other.m_sources[i];
    m_destination = other.m_destination;
    m_nUniqueId = other.m_nUniqueId;
}

void COperationBase::DebugDumpPath(const BOAttrPath&) const {}

void COperationBase::DebugDump() const
{
    DebugDumpPath(m_destination);
    for (INT_PTR i = 0; i < m_sources.GetSize(); ++i)
        DebugDumpPath(m_sources[i]);
}

bool COperationBase::IsValidBase(CStringArray* pErrors) const
{
    bool bValid = true;
    for (INT_PTR i = 0; i < m_sources.GetSize(); ++i)
        if (!m_sources[i].IsValidPath(pErrors))
            bValid = false;
    if (!m_destination.IsValidPath(pErrors))
        bValid = false;
    if (m_nExecutionOrder < 0) {
        AddError(pErrors, UtilsLoadString(IDS_OP_EXEC_ORDER));
        bValid = false;
    }
    return bValid;
}

bool COperationBase::IsValidOperation(CStringArray* pErrors) const
{
    return IsValidBase(pErrors);
}

bool COperationBase::IsErrorFatal() const
{
    return !IsValidOperation(nullptr) && m_destination.IsErrorFatal();
}

bool COperationBase::CorrectOperation()
{
    if (m_nExecutionOrder < 0)
        m_nExecutionOrder = 1;
    return IsValidOperation(nullptr);
}

#if !SUITE_EARLIER_GENERATION
CString COperationBase::GetLabel() const
{
    if (m_destination.m_strPath.IsEmpty())
        return CString();
    return Message(m_destination.m_bVerb ? IDS_OP_LABEL_VERB : IDS_OP_LABEL, m_destination.m_strPath);
}
#endif

// ---- The kinds ----

COperationCopy::COperationCopy() : COperationBase(IDS_OP_NAME_COPY) {}
COperationCopy::~COperationCopy() = default;
void COperationCopy::DebugDump() const
{
    COperationBase::DebugDump();
}

bool COperationCopy::IsValidOperation(CStringArray* pErrors) const
{
    bool bValid = IsValidBase(pErrors);
    if (m_sources.GetSize() != 1) {
        AddError(pErrors, Message(IDS_OP_ONE_SOURCE, GetOperationName()));
        bValid = false;
    }
    return bValid;
}

bool COperationCopy::IsErrorFatal() const
{
    if (IsValidOperation(nullptr))
        return false;
    return m_destination.IsErrorFatal() || m_sources.GetSize() == 0 || m_sources[0].IsErrorFatal();
}

bool COperationCopy::CorrectOperation()
{
    return COperationBase::CorrectOperation();
}

COperationJoin::COperationJoin() : COperationBase(IDS_OP_NAME_JOIN) {}

COperationJoin::COperationJoin(const COperationJoin& other) : COperationBase(other)
{
    m_delimiters.Copy(other.m_delimiters);
}

COperationJoin& COperationJoin::operator=(const COperationJoin& other)
{
    if (this == &other)
        return *this;
    Copy(other);
    m_delimiters.Copy(other.m_delimiters);
    return *this;
}

COperationJoin::~COperationJoin() = default;
void COperationJoin::DebugDump() const
{
    COperationBase::DebugDump();
}

bool COperationJoin::IsValidOperation(CStringArray* pErrors) const
{
    bool bValid = IsValidBase(pErrors);
    if (m_sources.GetSize() < 2) {
        AddError(pErrors, Message(IDS_OP_TWO_SOURCES, GetOperationName()));
        bValid = false;
    }
    if (m_delimiters.GetSize() != m_sources.GetSize() + 1)
        bValid = false;
    return bValid;
}

bool COperationJoin::IsErrorFatal() const
{
    if (IsValidOperation(nullptr))
        return false;
    if (m_destination.IsErrorFatal())
        return true;
    for (INT_PTR i = 0; i < m_sources.GetSize(); ++i)
        if (m_sources[i].IsErrorFatal())
            return true;
    return false;
}

bool COperationJoin::CorrectOperation()
{
    return COperationBase::CorrectOperation();
}

COperationSplit::COperationSplit() : COperationBase(IDS_OP_NAME_SPLIT) {}
COperationSplit::~COperationSplit() = default;
void COperationSplit::DebugDump() const
{
    COperationBase::DebugDump();
}

bool COperationSplit::IsValidOperation(CStringArray* pErrors) const
{
    bool bValid = IsValidBase(pErrors);
    if (m_sources.GetSize() != 1) {
        AddError(pErrors, Message(IDS_OP_ONE_SOURCE, GetOperationName()));
        bValid = false;
    }
    if (m_nSplitIndex < 0) {
        CString strIndex;
        strIndex.Format("%d", m_nSplitIndex);
        AddError(pErrors, Message(IDS_OP_SPLIT_INDEX, strIndex));
        bValid = false;
    }
    if (m_strSeparator.IsEmpty()) {
        AddError(pErrors, Message(IDS_OP_SPLIT_SEPARATOR, GetOperationName()));
        bValid = false;
    }
    return bValid;
}

bool COperationSplit::IsErrorFatal() const
{
    if (IsValidOperation(nullptr))
        return false;
    return m_destination.IsErrorFatal() || m_sources.GetSize() == 0 || m_strSeparator.IsEmpty() ||
           m_sources[0].IsErrorFatal();
}

bool COperationSplit::CorrectOperation()
{
    return COperationBase::CorrectOperation();
}

COperationSubMap::COperationSubMap() : COperationBase(IDS_OP_NAME_SUBMAP) {}
COperationSubMap::~COperationSubMap() = default;
void COperationSubMap::DebugDump() const
{
    COperationBase::DebugDump();
}

bool COperationSubMap::IsValidOperation(CStringArray* pErrors) const
{
    bool bValid = IsValidBase(pErrors);
    if (m_sources.GetSize() < 1) {
        AddError(pErrors, Message(IDS_OP_SOME_SOURCE, GetOperationName()));
        bValid = false;
    }
    if (m_strSubMapName.IsEmpty()) {
        AddError(pErrors, Message(IDS_OP_SUBMAP_NAME, GetOperationName()));
        bValid = false;
    }
    if (m_strSubMapType.IsEmpty()) {
        AddError(pErrors, Message(IDS_OP_SUBMAP_TYPE, GetOperationName()));
        bValid = false;
    }
    for (INT_PTR i = 0; i < m_sources.GetSize(); ++i) {
        if (!m_sources[i].m_bBusObj) {
            AddError(pErrors, Message(IDS_OP_SUBMAP_NOT_BO, GetOperationName(), m_sources[i].m_strPath));
            bValid = false;
        }
    }
    if (!m_destination.m_bBusObj) {
        AddError(pErrors, Message(IDS_OP_SUBMAP_NOT_BO, GetOperationName(), m_destination.m_strPath));
        bValid = false;
    }
    return bValid;
}

bool COperationSubMap::IsErrorFatal() const
{
    return !IsValidOperation(nullptr);
}

bool COperationSubMap::CorrectOperation()
{
    return COperationBase::CorrectOperation();
}

COperationCustom::COperationCustom() : COperationBase(IDS_OP_NAME_CUSTOM) {}
COperationCustom::~COperationCustom() = default;
void COperationCustom::DebugDump() const
{
    COperationBase::DebugDump();
}

COperationSetValue::COperationSetValue() : COperationBase(IDS_OP_NAME_SETVALUE) {}
COperationSetValue::~COperationSetValue() = default;
void COperationSetValue::DebugDump() const
{
    COperationBase::DebugDump();
}

bool COperationSetValue::IsValidOperation(CStringArray* pErrors) const
{
    bool bValid = IsValidBase(pErrors);
    if (m_sources.GetSize() != 0) {
        AddError(pErrors, Message(IDS_OP_NO_SOURCE_ALLOWED, GetOperationName()));
        bValid = false;
    }
    return bValid;
}

bool COperationSetValue::IsErrorFatal() const
{
    return !IsValidOperation(nullptr) && m_destination.IsErrorFatal();
}

bool COperationSetValue::CorrectOperation()
{
    return COperationBase::CorrectOperation();
}

#if !SUITE_EARLIER_GENERATION
COperationIdentity::COperationIdentity() : COperationBase(IDS_OP_NAME_IDENTITY), m_eDirection(EMapDirection::UNKNOWN) {}
COperationIdentity::~COperationIdentity() = default;
void COperationIdentity::DebugDump() const
{
    COperationBase::DebugDump();
}

bool COperationIdentity::IsValidOperation(CStringArray* pErrors) const
{
    bool bValid = IsValidBase(pErrors);
    if (m_sources.GetSize() != 1) {
        AddError(pErrors, Message(IDS_OP_ONE_SOURCE, GetOperationName()));
        bValid = false;
    }
    if (m_eDirection == EMapDirection::UNKNOWN) {
        AddError(pErrors, Message(IDS_OP_IDENTITY_DIRECTION, GetOperationName()));
        bValid = false;
    }
    return bValid;
}

bool COperationIdentity::IsErrorFatal() const
{
    if (m_sources.GetSize() == 0)
        return true;
    return !IsValidOperation(nullptr) && m_destination.IsErrorFatal();
}

bool COperationIdentity::CorrectOperation()
{
    return COperationBase::CorrectOperation();
}
#endif

// ---- COperations ----

COperations::COperations() = default;

COperations::~COperations()
{
    COperations::RemoveAll();
}

void COperations::RemoveAll()
{
    DeleteOwnedElements(*this);
}

void COperations::DebugDump() const
{
    for (INT_PTR i = 0; i < GetSize(); ++i)
        if (GetAt(i) != nullptr)
            GetAt(i)->DebugDump();
}

namespace {

void SortOperations(COperations& operations, int (*pCompare)(const void*, const void*))
{
    if (operations.GetSize() == 0)
        return;
    COperationBase** pData = operations.GetData();
    std::stable_sort(pData, pData + operations.GetSize(),
                     [pCompare](COperationBase* const& a, COperationBase* const& b) { return pCompare(&a, &b) < 0; });
}

const COperationBase* Element(const void* p)
{
    return *static_cast<const COperationBase* const*>(p);
}

} // namespace

void COperations::SortByExecOrder()
{
    SortOperations(*this, &CompareByExecOrder);
}

void COperations::SortByDisplayOrder()
{
    SortOperations(*this, &CompareByDisplayOrder);
}

#if !SUITE_EARLIER_GENERATION
void COperations::SortByDestinationPath()
{
    SortOperations(*this, &CompareByDestinationPath);
}
#endif

int COperations::CompareByExecOrder(const void* p1, const void* p2)
{
    return Sign(Element(p1)->m_nExecutionOrder, Element(p2)->m_nExecutionOrder);
}

int COperations::CompareByDisplayOrder(const void* p1, const void* p2)
{
    return Sign(Element(p1)->m_nDisplayOrder, Element(p2)->m_nDisplayOrder);
}

#if !SUITE_EARLIER_GENERATION
int COperations::CompareByDestinationPath(const void* p1, const void* p2)
{
    return std::strcmp(Element(p1)->m_destination.m_strPath, Element(p2)->m_destination.m_strPath);
}
#endif
