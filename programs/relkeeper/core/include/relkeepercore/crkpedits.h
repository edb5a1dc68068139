// CRKPEdits: the pending changes of the instances a relationship service
// holds and their saving. Each participant keeps its change state in
// m_nEditMark, each instance in m_bPending:
//
//   participant 0 unchanged, 1 new, 2 modified, 3 deleted, 4 deactivated,
//               5 to be reactivated, 6 new and then deactivated;
//   instance    0 unchanged (or created on the server), 1 new (id -1),
//               3 deleted.
//
// Saving sends each change as its server call: a new participant creates its
// instance (id -1) or is added to it, a modified one is updated, a deleted
// one deleted (deactivate flag 0), a deactivated one deleted with the flag
// 1, one to be reactivated activated, and one new and then deactivated is
// created or added and then deleted with the flag 1. A participant saved as
// deleted or deactivated leaves its instance (and is deleted); whatever
// failed keeps its state and goes again with the next save, never twice:
// a new-then-deactivated participant stored on the server waits as
// deactivated. A participant whose key values are empty is neither created,
// added nor deactivated.
//
// Nothing here shows a window: a failure or a refused key is handed to the
// report (the view shows it in its box).
#pragma once

#include <relkeepercore/relkeepercore_export.h>

#include <afx/cstring.h>

#include <functional>
#include <utility>
#include <vector>

namespace srvlink {
class CRZParticipant;
class CRZRelInst;
class CRZRelService;
} // namespace srvlink

namespace relkeeper {

class RELKEEPERCORE_EXPORT CRKPEdits {
public:
    enum ParticipantState {
        Unchanged = 0,
        New = 1,
        Modified = 2,
        Deleted = 3,
        Deactivated = 4,
        Reactivate = 5,
        NewDeactivated = 6
    };
    enum InstanceState { Kept = 0, Created = 1, Removed = 3 };

    // What the saving tells: a key check that failed (the participant's
    // instance id, -1 for a new instance), a server's error text, a new
    // instance without participants.
    struct Report {
        std::function<void(int nInstanceId)> missingKeys;
        std::function<void(const CString& strError)> serverError;
        std::function<void()> noParticipants;
        // After each instance of SaveAll: how many are done of how many.
        std::function<void(int nDone, int nTotal)> progress;
    };

    CRKPEdits(srvlink::CRZRelService* pService, Report report);

    // The edits a person makes, as states.
    static void MarkModified(srvlink::CRZParticipant* pParticipant);
    // Deleting: a new participant is dropped from its instance at once
    // (true: the caller deletes it); any other becomes deleted.
    static bool MarkDeleted(srvlink::CRZRelInst* pInstance, srvlink::CRZParticipant* pParticipant);
    // Deactivating: refused (false, told) when its keys are empty.
    bool MarkDeactivated(srvlink::CRZParticipant* pParticipant) const;

    bool IsModified() const;
    // Every key value of the participant given (its data text for a plain
    // value); otherwise told with the instance id.
    bool CheckKeyValues(const srvlink::CRZParticipant* pParticipant) const;

    // One participant by its state; a server error is thrown as the
    // service throws it (CRZException). True when it is to leave its
    // instance (saved as deleted or deactivated).
    bool SaveParticipant(srvlink::CRZParticipant* pParticipant, srvlink::CRZRelInst* pInstance);
    // One instance by its state, its participants leaving it as saved;
    // errors are told. False when a call failed.
    bool SaveInstance(srvlink::CRZRelInst* pInstance);
    // Every instance of the service, last to first; a deleted instance left
    // without participants leaves the service's array. False when a call failed.
    bool SaveAll();
    // The given instances, each by its state, in order. False when a call failed.
    bool SaveInstances(const std::vector<srvlink::CRZRelInst*>& instances);
    // The given participants, each within its own instance, in order: the
    // first failure is told and ends it. Those saved as deleted or
    // deactivated leave their instance. False when a call failed.
    bool SaveParticipants(const std::vector<std::pair<srvlink::CRZParticipant*, srvlink::CRZRelInst*>>& parts);
    // Every participant of the role in each of the given instances: a
    // failure is told and the next goes on. False when a call failed.
    bool SaveRole(const std::vector<srvlink::CRZRelInst*>& instances, const CString& strRole);

private:
    // Removes the participant at nIndex of its instance and deletes it.
    static void Drop(srvlink::CRZRelInst* pInstance, INT_PTR nIndex);
    // Removes the participant from its instance and deletes it.
    static void Drop(srvlink::CRZRelInst* pInstance, srvlink::CRZParticipant* pParticipant);
    bool Try(const std::function<void()>& call) const;

    srvlink::CRZRelService* m_pService;
    Report m_report;
};

} // namespace relkeeper
