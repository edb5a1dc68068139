#include <relkeepercore/crkputils.h>

#include <adapterkit/boattrtype.h>
#include <adapterkit/busobjcontainer.h>
#include <adapterkit/businessobject.h>
#include <adapterkit/busobjspec.h>

#include <cstdlib>
#include <memory>
#include <string>

namespace relkeeper {

namespace {

// One step of a path: the head's child at the index, or the leaf's name.
struct Step {
    CString strHead;
    int nIndex = 0;
    CString strRest;
};

bool HasChildStep(const CString& strPath)
{
    return strPath.Find('[') >= 0;
}

// An object attribute's value is an object or list unless it is unset or
// blank (the kit's blank test reads texts: not for these).
bool HoldsObjects(const void* value)
{
    return value != nullptr && value != BusinessObject::getBlankValue();
}

Step Split(const CString& strPath)
{
    return Step{CRKPUtils::GetPathHead(strPath), CRKPUtils::GetPathIndex(strPath), CRKPUtils::GetPathTail(strPath)};
}

// The child object a head names in pObject, null when it does not exist.
const BusinessObject* ChildOf(const BusinessObject* pObject, const Step& step)
{
    const BOAttrType* pDesc = pObject->getAttrDesc(step.strHead.GetString());
    if (pDesc == nullptr || pDesc->getTypeNum() != 0)
        return nullptr;
    void* value = pObject->getAttrValue(step.strHead.GetString());
    if (!HoldsObjects(value))
        return nullptr;
    if (!pDesc->isMultipleCard())
        return static_cast<const BusinessObject*>(value);
    const auto* pList = static_cast<const BusObjContainer*>(value);
    return step.nIndex < pList->getObjectCount() ? pList->getObject(step.nIndex) : nullptr;
}

} // namespace

CRKPUtils::~CRKPUtils() = default;

CString CRKPUtils::GetPathHead(const CString& strPath)
{
    const int nOpen = strPath.Find('[');
    return nOpen < 0 ? CString() : strPath.Left(nOpen);
}

int CRKPUtils::GetPathIndex(const CString& strPath)
{
    const int nOpen = strPath.Find('[');
    if (nOpen < 0)
        return 0;
    const int nClose = strPath.Find(']', nOpen);
    const CString strDigits = nClose < 0 ? CString() : strPath.Mid(nOpen + 1, nClose - nOpen - 1);
    if (strDigits.IsEmpty() || strDigits.GetLength() > 9)
        return 0;
    for (int i = 0; i < strDigits.GetLength(); ++i)
        if (strDigits[i] < '0' || strDigits[i] > '9')
            return 0;
    return std::atoi(strDigits.GetString());
}

CString CRKPUtils::GetPathTail(const CString& strPath)
{
    const int nDot = strPath.Find('.');
    return nDot < 0 ? strPath : strPath.Mid(nDot + 1);
}

CString CRKPUtils::GetAttrText(const CString& strPath, const BusinessObject* pObject) const
{
    CString strLeaf = strPath;
    while (pObject != nullptr && HasChildStep(strLeaf)) {
        const Step step = Split(strLeaf);
        pObject = ChildOf(pObject, step);
        strLeaf = step.strRest;
    }
    if (pObject == nullptr)
        return CString();
    const int nType = pObject->getAttrType(strLeaf.GetString());
    if (nType < 1 || nType > 7)
        return CString();
    const void* value = pObject->getAttrValue(strLeaf.GetString());
    return value == nullptr ? CString() : CString(static_cast<const char*>(value));
}

CRKPUtils::SetResult CRKPUtils::SetAttrValue(const CString& strPath, const CString& strValue, int nType,
                                             BusinessObject* pObject) const
{
    if (pObject == nullptr)
        return SetResult::NoObject;
    CString strLeaf = strPath;
    // The whole path is checked before anything is created, so a refusal
    // leaves the object as it was.
    {
        const BusinessObject* pWalk = pObject;
        std::unique_ptr<BusinessObject> pProbe;
        CString strRest = strPath;
        while (HasChildStep(strRest)) {
            const Step step = Split(strRest);
            const BOAttrType* pDesc = pWalk->getAttrDesc(step.strHead.GetString());
            if (pDesc == nullptr)
                return SetResult::NoAttribute;
            if (pDesc->getTypeNum() != 0)
                return SetResult::NotAnObject;
            if (pDesc->isMultipleCard()) {
                void* value = pWalk->getAttrValue(step.strHead.GetString());
                const int nCount =
                    !HoldsObjects(value) ? 0 : static_cast<const BusObjContainer*>(value)->getObjectCount();
                if (step.nIndex > nCount)
                    return SetResult::IndexPastEnd;
            }
            const BusinessObject* pChild = ChildOf(pWalk, step);
            if (pChild == nullptr) {
                pProbe = std::make_unique<BusinessObject>(pDesc->getTypeName());
                if (pProbe->getTheSpec() == nullptr)
                    return SetResult::NoDefinition;
                pChild = pProbe.get();
            }
            pWalk = pChild;
            strRest = step.strRest;
        }
        if (pWalk->getAttrDesc(strRest.GetString()) == nullptr)
            return SetResult::NoAttribute;
    }
    while (HasChildStep(strLeaf)) {
        const Step step = Split(strLeaf);
        BusinessObject* pChild = const_cast<BusinessObject*>(ChildOf(pObject, step));
        if (pChild == nullptr) {
            const BOAttrType* pDesc = pObject->getAttrDesc(step.strHead.GetString());
            auto pNew = std::make_unique<BusinessObject>(pDesc->getTypeName());
            // A single child replaces the empty value; a list's new child
            // goes after its last one, which is the index checked above.
            if (!pObject->setAttrValue(step.strHead.GetString(), pNew.get(), 0))
                return SetResult::ValueRefused;
            pChild = pNew.release();
        }
        pObject = pChild;
        strLeaf = step.strRest;
    }
    std::string text(strValue.GetString());
    return pObject->setAttrValue(strLeaf.GetString(), text.data(), nType) ? SetResult::Set : SetResult::ValueRefused;
}

int CRKPUtils::GetAttrType(const CString& strPath, const BusinessObject* pObject) const
{
    if (pObject == nullptr)
        return 0;
    std::unique_ptr<BusinessObject> pTemp;
    CString strLeaf = strPath;
    while (HasChildStep(strLeaf)) {
        const Step step = Split(strLeaf);
        const BOAttrType* pDesc = pObject->getAttrDesc(step.strHead.GetString());
        if (pDesc == nullptr || pDesc->getTypeNum() != 0)
            return -1;
        auto pNext = std::make_unique<BusinessObject>(pDesc->getTypeName());
        if (pNext->getTheSpec() == nullptr)
            return -1;
        pTemp = std::move(pNext);
        pObject = pTemp.get();
        strLeaf = step.strRest;
    }
    return pObject->getAttrDesc(strLeaf.GetString()) == nullptr ? -1 : pObject->getAttrType(strLeaf.GetString());
}

CString CRKPUtils::GetTypeName(int nType)
{
    static const char* const names[] = {"Object", "Boolean", "Integer", "Float",
                                        "Double", "String",  "Date",    "LongText"};
    return nType >= 0 && nType <= 7 ? CString(names[nType]) : CString();
}

} // namespace relkeeper
