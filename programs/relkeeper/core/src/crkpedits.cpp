/*
 * Carries a person's edits to the server by walking instances and their participants and choosing
 * a call from each one's mark. SaveParticipant does the work for one participant and lets errors
 * escape; the wider saves run it through Try, which turns an exception into a report and a false
 * result. A true result from SaveParticipant obliges the caller to drop the participant from its
 * instance. Marks change only after the server call has returned, which is what makes a repeated
 * save resume where the last one stopped.
 */
#include <relkeepercore/crkpedits.h>
#include <relkeepercore/crkputils.h>

#include <srvlink/crzexception.h>
#include <srvlink/crzrelinst.h>
#include <srvlink/crzrelservice.h>
#include <srvlink/crzrole.h>

#include <idlorb/wire.h>

#include <IdlStubs.hh>

#include <utility>

namespace relkeeper {

using srvlink::CRZParticipant;
using srvlink::CRZRelInst;

namespace {

// The array stores plain CObject pointers and the cast is unchecked, so nothing but participants
// may be put in it.
CRZParticipant* ParticipantAt(CRZRelInst* pInstance, INT_PTR nIndex)
{
    return static_cast<CRZParticipant*>(pInstance->GetSetOfParts().GetAt(nIndex));
}

} // namespace

CRKPEdits::CRKPEdits(srvlink::CRZRelService* pService, Report report)
    : m_pService(pService),
      m_report(std::move(report))
{}

void CRKPEdits::MarkModified(CRZParticipant* pParticipant)
{
    // A new participant stays New, since the server has no record to update yet; its changed
    // values go along when it is created or added.
    if (pParticipant->m_nEditMark != New)
        pParticipant->m_nEditMark = Modified;
}

bool CRKPEdits::MarkDeleted(CRZRelInst* pInstance, CRZParticipant* pParticipant)
{
    if (pParticipant->m_nEditMark != New) {
        pParticipant->m_nEditMark = Deleted;
        return false;
    }
    // RemoveAt takes out only the pointer; the object lives on until the caller deletes it.
    CObArray& parts = pInstance->GetSetOfParts();
    for (INT_PTR i = 0; i < parts.GetSize(); ++i)
        if (parts.GetAt(i) == pParticipant) {
            parts.RemoveAt(i);
            break;
        }
    return true;
}

bool CRKPEdits::MarkDeactivated(CRZParticipant* pParticipant) const
{
    if (!CheckKeyValues(pParticipant))
        return false;
    // The separate mark for a new participant records that it must be stored before the server can
    // deactivate it.
    pParticipant->m_nEditMark = pParticipant->m_nEditMark == New ? NewDeactivated : Deactivated;
    return true;
}

bool CRKPEdits::IsModified() const
{
    srvlink::CRZRelInstArray& instances = m_pService->GetRelInsts();
    for (INT_PTR i = 0; i < instances.GetSize(); ++i) {
        CRZRelInst* pInstance = instances.GetAt(i);
        // The instance's own state is tested too, so a new instance without participants already
        // counts as a change.
        if (pInstance->m_bPending != Kept)
            return true;
        for (INT_PTR p = 0; p < pInstance->GetSetOfParts().GetSize(); ++p)
            if (ParticipantAt(pInstance, p)->m_nEditMark != Unchanged)
                return true;
    }
    return false;
}

bool CRKPEdits::CheckKeyValues(const CRZParticipant* pParticipant) const
{
    bool bGiven = true;
    const srvlink::CRZRole* pRole = pParticipant->getRole();
    // The cast gives null for a role whose type is not a business object, and the participant is
    // then judged by its data text alone.
    const auto* pType = pRole ? dynamic_cast<const srvlink::CRZRoleBO*>(pRole->getRoleType()) : nullptr;
    if (pType != nullptr && pParticipant->getPartDataObj() != nullptr) {
        const CRKPUtils utils;
        POSITION pos = pType->getKeyAttributes().GetStartPosition();
        // Stops at the first empty key, so one participant causes one report at most. A role type
        // without key attributes passes.
        while (pos != nullptr && bGiven) {
            CString strName;
            void* pAttr = nullptr;
            pType->getKeyAttributes().GetNextAssoc(pos, strName, pAttr);
            bGiven = !utils.GetAttrText(strName, pParticipant->getPartDataObj()).IsEmpty();
        }
    } else {
        bGiven = !pParticipant->getPartData().IsEmpty();
    }
    // Each callback is optional: calling an empty std::function would throw, hence the test before
    // use.
    if (!bGiven && m_report.missingKeys)
        m_report.missingKeys(pParticipant->getInstanceId());
    return bGiven;
}

// Only these two exception types become a report and false; anything else passes through to the
// caller.
bool CRKPEdits::Try(const std::function<void()>& call) const
{
    CString strError;
    try {
        call();
        return true;
    } catch (const srvlink::CRZException& e) {
        strError = e.getExceptionStr();
    } catch (const IdlStubs::IQvServerError& e) {
        strError = CString(idlorb::toUtf8(e.message.in()).c_str());
    }
    if (m_report.serverError)
        m_report.serverError(strError);
    return false;
}

bool CRKPEdits::SaveParticipant(CRZParticipant* pParticipant, CRZRelInst* pInstance)
{
    // The instance id decides the call. With two new participants in an instance of id -1, the
    // first creates the instance and gives it an id, so the second finds that id and is added.
    const auto store = [&] {
        if (pInstance->getInstanceID() == -1) {
            m_pService->IcreateRelationshipInstance(pInstance, pParticipant);
            // A create the server let pass without an instance stored nothing.
            if (pInstance->getInstanceID() == -1)
                throw srvlink::CRZException(CString("the server made no instance"));
            // Cleared as soon as the instance exists, so if a later participant fails, the next
            // save treats this as a stored instance.
            pInstance->m_bPending = Kept;
        } else {
            m_pService->IaddParticipantInstance(pInstance, pParticipant);
        }
    };
    switch (pParticipant->m_nEditMark) {
    case New:
        // A refused key returns false without throwing: the mark stays New and Try still counts
        // the call as successful.
        if (!CheckKeyValues(pParticipant))
            return false;
        store();
        pParticipant->m_nEditMark = Unchanged;
        return false;
    case Modified:
        m_pService->IupdateParticipantInstance(pInstance, pParticipant);
        pParticipant->m_nEditMark = Unchanged;
        return false;
    case Deleted:
    // The mark is left alone on success, because the participant is about to be dropped; if it
    // stayed in the array, the next save would send the deletion again.
    case Deactivated:
        m_pService->IdeleteASpecificParticipantInstance(pInstance, pParticipant,
                                                        pParticipant->m_nEditMark == Deactivated ? 1 : 0);
        return true;
    case Reactivate:
        m_pService->IactivateParticipantInstance(pInstance, pParticipant);
        pParticipant->m_nEditMark = Unchanged;
        return false;
    case NewDeactivated:
        if (!CheckKeyValues(pParticipant))
            return false;
        store();
        // Stored: from here on it only waits to be deactivated, so a failed
        // deactivation does not add it a second time.
        pParticipant->m_nEditMark = Deactivated;
        m_pService->IdeleteASpecificParticipantInstance(pInstance, pParticipant, 1);
        return true;
    default: return false;
    }
}

void CRKPEdits::Drop(CRZRelInst* pInstance, INT_PTR nIndex)
{
    // The pointer must be fetched before RemoveAt, after which nIndex names the following
    // participant. Any other pointer to this participant is dangling once this returns.
    CRZParticipant* pParticipant = ParticipantAt(pInstance, nIndex);
    pInstance->GetSetOfParts().RemoveAt(nIndex);
    delete pParticipant;
}

bool CRKPEdits::SaveInstance(CRZRelInst* pInstance)
{
    CObArray& parts = pInstance->GetSetOfParts();
    switch (pInstance->m_bPending) {
    case Kept: {
        // Each participant on its own: a failure is told and the next goes on.
        bool bAll = true;
        for (INT_PTR i = 0; i < parts.GetSize();) {
            CRZParticipant* pParticipant = ParticipantAt(pInstance, i);
            bool bLeaves = false;
            if (!Try([&] { bLeaves = SaveParticipant(pParticipant, pInstance); })) {
                bAll = false;
                ++i;
            } else if (bLeaves) {
                // The index is not advanced after a drop: with three participants and index 1
                // dropped, the former index 2 is now at 1 and comes next.
                Drop(pInstance, i);
            } else {
                ++i;
            }
        }
        return bAll;
    }
    case Created: {
        // The server creates an instance from its first participant, so an empty one cannot be
        // stored and stays pending.
        if (parts.GetSize() == 0) {
            if (m_report.noParticipants)
                m_report.noParticipants();
            return false;
        }
        // The first participant creates the instance (keeping a
        // deactivation it was given); the others follow; the first failure
        // ends it.
        for (INT_PTR i = 0; i < parts.GetSize();) {
            CRZParticipant* pParticipant = ParticipantAt(pInstance, i);
            bool bLeaves = false;
            if (!Try([&] { bLeaves = SaveParticipant(pParticipant, pInstance); }))
                return false;
            if (pInstance->getInstanceID() == -1)
                return false; // the key check refused the first participant
            if (bLeaves)
                Drop(pInstance, i);
            else
                ++i;
        }
        return true;
    }
    case Removed:
        // Going backwards keeps the remaining indexes valid while participants are dropped. After
        // a failure those already deleted are gone from the array, so the next save continues with
        // the rest.
        for (INT_PTR i = parts.GetSize() - 1; i >= 0; --i) {
            CRZParticipant* pParticipant = ParticipantAt(pInstance, i);
            // One added in the view and never stored has nothing on the server.
            const bool bStored = pParticipant->m_nEditMark != New && pParticipant->m_nEditMark != NewDeactivated;
            if (bStored && !Try([&] { m_pService->IdeleteASpecificParticipantInstance(pInstance, pParticipant, 0); }))
                return false;
            Drop(pInstance, i);
        }
        return true;
    default: return true;
    }
}

bool CRKPEdits::SaveAll()
{
    bool bAll = true;
    srvlink::CRZRelInstArray& instances = m_pService->GetRelInsts();
    // Taken before the loop because the array shrinks as instances leave it. For three instances i
    // runs 2, 1, 0 and the progress reads 1, 2, 3 of 3.
    const int nTotal = static_cast<int>(instances.GetSize());
    for (INT_PTR i = instances.GetSize() - 1; i >= 0; --i) {
        CRZRelInst* pInstance = instances.GetAt(i);
        // SaveInstance stands left of the && so that it still runs after an earlier instance has
        // failed.
        bAll = SaveInstance(pInstance) && bAll;
        // Both tests are needed: a failed deletion leaves participants behind, and the instance
        // must then stay for another try.
        if (pInstance->m_bPending == Removed && pInstance->GetSetOfParts().GetSize() == 0) {
            instances.RemoveAt(i);
            delete pInstance;
        }
        if (m_report.progress)
            m_report.progress(nTotal - static_cast<int>(i), nTotal);
    }
    return bAll;
}

// Searches by pointer for callers that hold no index, and does nothing if the participant is not
// in the instance.
void CRKPEdits::Drop(CRZRelInst* pInstance, CRZParticipant* pParticipant)
{
    CObArray& parts = pInstance->GetSetOfParts();
    for (INT_PTR i = 0; i < parts.GetSize(); ++i)
        if (ParticipantAt(pInstance, i) == pParticipant) {
            Drop(pInstance, i);
            return;
        }
}

bool CRKPEdits::SaveInstances(const std::vector<CRZRelInst*>& instances)
{
    // Unlike SaveAll, this leaves an emptied deleted instance in the service's array, so the
    // caller's pointers stay valid.
    bool bAll = true;
    for (CRZRelInst* pInstance : instances)
        bAll = SaveInstance(pInstance) && bAll;
    return bAll;
}

bool CRKPEdits::SaveParticipants(const std::vector<std::pair<CRZParticipant*, CRZRelInst*>>& parts)
{
    // Participants handled before a failure remain saved, and those after it keep their marks
    // untouched.
    for (const auto& part : parts) {
        // Named copies: a lambda may not capture a structured binding.
        CRZParticipant* pParticipant = part.first;
        CRZRelInst* pInstance = part.second;
        bool bLeaves = false;
        if (!Try([&] { bLeaves = SaveParticipant(pParticipant, pInstance); }))
            return false;
        if (bLeaves)
            Drop(pInstance, pParticipant);
    }
    return true;
}

bool CRKPEdits::SaveRole(const std::vector<CRZRelInst*>& instances, const CString& strRole)
{
    bool bAll = true;
    // The instance's own pending state is not consulted, only participant marks; a new participant
    // of the role can therefore create its instance here.
    for (CRZRelInst* pInstance : instances) {
        CObArray& parts = pInstance->GetSetOfParts();
        for (INT_PTR i = 0; i < parts.GetSize();) {
            CRZParticipant* pParticipant = ParticipantAt(pInstance, i);
            bool bLeaves = false;
            if (pParticipant->name(srvlink::RZ_NAME_FORM) != strRole) {
                ++i;
            } else if (!Try([&] { bLeaves = SaveParticipant(pParticipant, pInstance); })) {
                bAll = false;
                ++i;
            } else if (bLeaves) {
                Drop(pInstance, i);
            } else {
                ++i;
            }
        }
    }
    return bAll;
}

} // namespace relkeeper
