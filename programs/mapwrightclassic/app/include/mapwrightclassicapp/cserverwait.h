// CServerWait: the window's calls to the server, each run on a thread of its
// own while the window serves its events (a busy window with Cancel after a
// moment). A server that does not answer within kLimitMs is given up and
// told in one box; a cancelled wait is not told. After one give-up the
// wait asks nothing more of the server, so one command tells at most once.
#pragma once

#include <mapwrightclassicapp/mapwrightclassicapp_export.h>

#include <mapwrightclassicmodel/ctranslationrequest.h>

#include <afx/cstring.h>

#include <functional>
#include <vector>

namespace srvlink {
class CRZBusObjDef;
}

namespace mapwrightclassic {

class MAPWRIGHTCLASSICAPP_EXPORT CServerWait {
public:
    // How long a call may keep the window waiting before it is given up.
    static constexpr unsigned long kLimitMs = 4000;
    // The time-out of each call of the references a call run here makes
    // for itself: past the wait's limit, so that the wait gives up first
    // and a call given up ends soon after.
    static constexpr unsigned long kCallLimitMs = kLimitMs + 2000;

    // strPeer names the server for the person.
    explicit CServerWait(const CString& strPeer);

    // True when call ended (its exception reaches the caller); false when it
    // was given up, or this wait had given up before (call not made). A
    // call given up runs on to its end: it must own what it touches.
    bool Run(std::function<void()> call);
    // Run as the translation request's runner.
    ServerCallRunner Runner();
    bool GivenUp() const { return m_bGivenUp; }
    // A call that ended found the server silent (its own time-out, or no
    // connection): told in the same one box, and the wait gives up.
    void TellSilent();

    // Calls given up that still run (a test waits for them before its
    // server goes).
    static int Running();

private:
    void ShowSilentBox() const;

    CString m_strPeer;
    bool m_bGivenUp = false;
};

// The spec of the definition's test business objects registered (see
// RegisterBusObjSpec), what the definition has not read of its server yet
// read aside through wait; the definition's verbs in *pVerbs when given.
// Without pVerbs, a spec of that name registered already asks nothing.
// False when the wait gave up or the server was silent (one box either
// way); nothing is registered then.
MAPWRIGHTCLASSICAPP_EXPORT bool RegisterTestObjectSpec(srvlink::CRZBusObjDef& def, CServerWait& wait,
                                                       std::vector<CString>* pVerbs = nullptr);

} // namespace mapwrightclassic
