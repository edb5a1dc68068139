/*
 * Translates a remembered retrieval into the request set on the relationship service, and builds
 * the text that a business object search compares. Prepare and PrepareCount only set the request;
 * running it is left to the caller.
 */
#include <relkeepercore/cretrievequery.h>
#include <relkeepercore/crkputils.h>

#include <adapterkit/businessobject.h>
#include <adapterkit/stringmessage.h>

#include <srvlink/crzrelservice.h>

#include <cstdlib>
#include <memory>

namespace relkeeper {

bool CRetrieveQuery::Prepare(srvlink::CRZRelService& service) const
{
    switch (nKind) {
    case All: service.SetAll(); return true;
    case IdRange: service.SetIdRange(nFromId, nToId); return true;
    case ByValue: service.SetPartRange(strRole.GetString(), strValue.GetString()); return true;
    default: return false;
    }
}

bool CRetrieveQuery::PrepareCount(srvlink::CRZRelService& service) const
{
    if (nKind == All) {
        service.SetIdRange(1, 0x7FFFFFFF);
        return true;
    }
    return Prepare(service);
}

IdRangeText ReadIdRange(const CString& strLow, const CString& strHigh)
{
    IdRangeText range;
    // The texts are kept in the order typed: "20" and "5" give low 20, high 5 and bReversed true,
    // with nothing swapped.
    range.nLow = std::atoi(strLow.GetString());
    range.nHigh = std::atoi(strHigh.GetString());
    range.bReversed = range.nHigh < range.nLow;
    return range;
}

CString BusinessObjectValue(const CString& strType, const std::vector<std::pair<CString, CString>>& values)
{
    auto pObject = std::make_unique<BusinessObject>(strType.GetString());
    // An object without a specification means the type is unknown, so no value can be formed.
    if (pObject->getTheSpec() == nullptr)
        return CString();
    const CRKPUtils utils;
    for (const auto& [strName, strText] : values) {
        if (strText.IsEmpty())
            continue;
        // The type is looked up by the same path first, because setting a value needs it.
        utils.SetAttrValue(strName, strText, utils.GetAttrType(strName, pObject.get()), pObject.get());
    }
    std::unique_ptr<StringMessage> pMessage(pObject->toStringMessage());
    return pMessage ? CString(pMessage->toString()) : CString();
}

} // namespace relkeeper
