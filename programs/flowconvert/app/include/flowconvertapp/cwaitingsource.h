// CWaitingSource: the editor's way to the server during its conversion. Each
// call of the run (and each mirroring call of a diagram stored back) runs
// on a thread of its own while the window thread serves its events (after a
// moment under a busy window that can be cancelled), so that a server that
// does not answer never holds the window. A call given up (cancelled) runs
// on to its end owning what it touches; every later call fails at once
// after one box, and the log-off (on the window thread) is left to the
// process's end while the given-up call may still be inside the server
// access library.
#pragma once

#include <flowconvertapp/flowconvertapp_export.h>

#include <flowconvertmodel/iscndocument.h>
#include <flowconvertmodel/templateproperties.h>
#include <flowconvertrun/itemplatesource.h>

#include <atomic>
#include <functional>
#include <memory>
#include <vector>

namespace flowconvert {

class CYQServer;

class FLOWCONVERTAPP_EXPORT CWaitingSource : public ITemplateSource {
public:
    // The source the calls go to; it outlives every call (the application's).
    // strPeer names the server in the busy window.
    CWaitingSource(ITemplateSource& source, const CString& strPeer);
    ~CWaitingSource() override;

    bool Connect(const CString& strServer, const CString& strUser, const CString& strPassword) override;
    bool LoadTemplate(const CString& strName) override;
    bool ReadTemplate(TemplateData& data) override;
    bool ReadScenarios(std::vector<SourceScenario>& scenarios) override;
    ClientData ReadClientData(const SourceDiagram& diagram, std::vector<BYTE>& data) override;
    bool StoreClientData(const SourceDiagram& diagram, const std::vector<BYTE>& data) override;
    bool Compile(std::vector<CString>& messages) override;
    void Disconnect() override;

    // The template's properties read from the server, aside; false when
    // the read fails or the call was given up.
    bool ReadProperties(CYQServer& server, std::vector<TemplateProperty>& properties);
    // The difference told to the server in one call aside (what the server
    // refuses undone); failedNotRestored when the call was given up. The
    // server's own words on a refusal come back in strServerWords instead of
    // a box of their own, so that the save's one box can give them.
    PropertySave SaveProperties(CYQServer& server, const std::vector<TemplateProperty>& stored,
                                const PropertyDifference& difference, CString& strServerWords);
    // Runs call aside as Run does, the server library's boxes kept and
    // handed back in strServerWords (one line each) instead of shown.
    bool RunKeepingWords(std::function<void()> call, CString& strServerWords);

    // Runs body (on the window thread) with every mirroring call of a
    // diagram it makes kept: the server library's boxes of those calls held
    // back and their words handed back in strServerWords (one line each).
    // False when any of them failed, was refused or was given up, so that
    // the save they belong to shows one box of its own; after the first
    // refusal the later calls fail at once without asking the server.
    bool RunMirroring(const std::function<void()>& body, CString& strServerWords);

    // Runs call aside while the window serves its events; false when it was
    // given up (or one was before), after the one box that says so.
    bool Run(std::function<void()> call);
    bool WasGivenUp() const { return m_bGivenUp; }

private:
    class CMirror;
    void WrapMirrors(SourceDiagram& diagram);
    // What the mirroring calls run under RunMirroring came to.
    struct MirrorOutcome {
        bool bFailed = false;
        CString strWords;
    };

    ITemplateSource& m_source;
    CString m_strPeer;
    bool m_bGivenUp = false;
    // Set while a call runs on its thread (a given-up one keeps it set).
    std::shared_ptr<std::atomic<int>> m_pRunning;
    std::vector<std::unique_ptr<IScnServerDiagram>> m_mirrors;
    // Set while RunMirroring runs.
    MirrorOutcome* m_pMirroring = nullptr;
};

} // namespace flowconvert
