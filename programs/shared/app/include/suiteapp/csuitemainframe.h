// CSuiteMainFrame: the main frame base of the suite's programs, over the
// toolkit frame a program uses (SDI or MDI). It takes the data managers'
// notices the main window is registered for (an object updated, deleted or
// created; the connection lost) and routes them to two handlers a program
// overrides, so that every program answers them in the same place.
#pragma once

#include <suiteapp/suiteapp_export.h>

#include <afx/ccmdtarget.h>

namespace srvlink2 {
class CRZObj;
}

namespace suite {

// What a data manager's notice says of an object.
enum class DataNotice { Updated = 0, Deleted = 1, Created = 2 };

// The data managers' window messages (kept out of this header).
struct DataNoticeMessages {
    UINT nUpdated;
    UINT nDeleted;
    UINT nCreated;
    UINT nConnectionLost;
};
SUITEAPP_EXPORT const DataNoticeMessages& GetDataNoticeMessages();

template <class TBase> class CSuiteMainFrame : public TBase {
protected:
    // An object of the kind (a _E_QvObjType) was updated, deleted or
    // created; pObject is the data manager's (null when it gave none). The
    // result goes back to the data manager.
    virtual LRESULT OnDataObjectNotice(DataNotice /*eNotice*/, int /*nKind*/, srvlink2::CRZObj* /*pObject*/)
    {
        return 1;
    }
    // The data manager lost its connection.
    virtual LRESULT OnDataConnectionLost() { return 0; }

    afx_msg LRESULT OnDmObjectUpdated(WPARAM wParam, LPARAM lParam)
    {
        return OnDataObjectNotice(DataNotice::Updated, static_cast<int>(wParam), Object(lParam));
    }
    afx_msg LRESULT OnDmObjectDeleted(WPARAM wParam, LPARAM lParam)
    {
        return OnDataObjectNotice(DataNotice::Deleted, static_cast<int>(wParam), Object(lParam));
    }
    afx_msg LRESULT OnDmObjectCreated(WPARAM wParam, LPARAM lParam)
    {
        return OnDataObjectNotice(DataNotice::Created, static_cast<int>(wParam), Object(lParam));
    }
    afx_msg LRESULT OnDmConnectionLost(WPARAM /*wParam*/, LPARAM /*lParam*/) { return OnDataConnectionLost(); }

    // The message map (written out: the framework's macros take no template).
    static const AFX_MSGMAP* GetThisMessageMap();
    const AFX_MSGMAP* GetMessageMap() const override { return GetThisMessageMap(); }

private:
    static srvlink2::CRZObj* Object(LPARAM lParam) { return reinterpret_cast<srvlink2::CRZObj*>(lParam); }
};

template <class TBase> const AFX_MSGMAP* CSuiteMainFrame<TBase>::GetThisMessageMap()
{
    using ThisClass = CSuiteMainFrame<TBase>;
    const DataNoticeMessages& messages = GetDataNoticeMessages();
    static const AFX_MSGMAP_ENTRY messageEntries[] = {
        ON_MESSAGE(messages.nUpdated, OnDmObjectUpdated) ON_MESSAGE(messages.nDeleted, OnDmObjectDeleted)
            ON_MESSAGE(messages.nCreated, OnDmObjectCreated)
                ON_MESSAGE(messages.nConnectionLost, OnDmConnectionLost){0, 0, 0, 0, AfxSig_end, {.pfn_v = nullptr}}};
    static const AFX_MSGMAP messageMap = {&TBase::GetThisMessageMap, &messageEntries[0]};
    return &messageMap;
}

} // namespace suite
