#include <relkeepercore/crkpsearch.h>
#include <relkeepercore/crkputils.h>

#include <srvlink/crzrelinst.h>

#include <algorithm>

namespace relkeeper {

using srvlink::CRZParticipant;
using srvlink::CRZRelInst;

namespace {

template <class Take> std::vector<CRZParticipant*> Walk(const std::vector<CRZRelInst*>& instances, Take take)
{
    std::vector<CRZParticipant*> found;
    for (CRZRelInst* pInstance : instances) {
        CObArray& parts = pInstance->GetSetOfParts();
        for (INT_PTR i = 0; i < parts.GetSize(); ++i) {
            auto* pParticipant = static_cast<CRZParticipant*>(parts.GetAt(i));
            if (take(*pParticipant))
                found.push_back(pParticipant);
        }
    }
    return found;
}

} // namespace

std::vector<CRZParticipant*> FindByValue(const std::vector<CRZRelInst*>& instances, const CString& strValue)
{
    return Walk(instances, [&](CRZParticipant& p) { return p.getPartData() == strValue; });
}

std::vector<CRZParticipant*> FindByBusinessObject(const std::vector<CRZRelInst*>& instances, const CString& strRole,
                                                  const std::vector<SearchAttr>& compared, const BusinessObject& search,
                                                  const std::vector<CString>& chosen)
{
    const CRKPUtils utils;
    return Walk(instances, [&](CRZParticipant& p) {
        if (p.name(srvlink::RZ_NAME_FORM) != strRole)
            return false;
        for (const SearchAttr& attr : compared) {
            if (std::find(chosen.begin(), chosen.end(), attr.strName) == chosen.end())
                continue;
            const CString strWanted = utils.GetAttrText(attr.strName, &search);
            const CString strHeld = utils.GetAttrText(attr.strName, p.getPartDataObj());
            if (attr.bKey ? strHeld != strWanted : !strWanted.IsEmpty() && strHeld != strWanted)
                return false;
        }
        return true;
    });
}

} // namespace relkeeper
