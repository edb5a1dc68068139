// Load-time frame of srvlink2: its resource library, the home folder, the
// XML parser, the data managers' local project name; and the ORB, which is
// started on first use rather than at load time, so that a program that
// links the library but never talks to a server starts no ORB (and no ORB
// runs while the dynamic loader holds its lock).
#include "cdatamanager_p.h"
#include "crzserver_p.h"

#include <srvlink2/cdatamanager.h>
#include <srvlink2/chbxdatamanager.h>
#include <srvlink2/crzobj.h>
#include <srvlink2/reporter.h>
#include <srvlink2/srvlink2.h>

#include "srvlinkres.h"

#include <idlorb/orb.h>
#include <utils/resmodule.h>
#include <utils/ztxmlparser.h>

#include <afx/afxres.h>
#include <afx/msgbox.h>
#include <win/fileapi.h>
#include <win/utf.h>

#include <atomic>
#include <cstdio>
#include <mutex>
#include <string>
#include <string_view>
#include <unistd.h>

#include <xercesc/util/XMLException.hpp>

namespace srvlink2 {
namespace {

constexpr CResModule kSrvlinkResources("srvlinkRes.dll");

class CSrvlinkModule {
public:
    CSrvlinkModule()
    {
        // The resource library becomes current and the library's own; when it
        // is missing (reported already) the handle in force is taken instead.
        if (HINSTANCE hLoaded = kSrvlinkResources.GetHandle())
            AfxSetResourceHandle(hLoaded);
        m_hResources = AfxGetResourceHandle();

        char path[MAX_PATH] = {};
        if (GetModuleFileNameA(nullptr, path, sizeof path) > 0)
            m_strHome = HomeDirectoryOf(path);

        try {
            ZTXmlPlatform::HoldForProcess();
        } catch (const xercesc::XMLException& e) {
            std::string text;
            utf::Utf16ToUtf8(std::u16string_view(reinterpret_cast<const char16_t*>(e.getMessage())), text);
            CString message;
            message.Format(SrvlinkLoadString(IDS_XML_INIT_FAILED), text.c_str());
            ReportMessage(message, "Error", MB_OK | MB_ICONERROR);
            // The library cannot work without its parser: the program must not start.
            std::fflush(nullptr);
            _exit(1);
        }

        m_hDialogResources = m_hResources;

#if !SUITE_EARLIER_GENERATION
        // The earlier generation works with the server only: no local project.
        CDataManager::LOCAL_PROJECT = SrvlinkLoadString(IDS_LOCAL_PROJECT);
        CDataManager::LocalManager.SetCurrentProjectName(CDataManager::LOCAL_PROJECT, false);
#endif
        CDataManager::s_allObjects = new CRZObj("allObjects", nullptr, RZ_STATE_NEW);
        // One all-objects key for both kinds of data manager: their
        // dispatchers look windows up under the same object.
        CHbxDataManager::s_allObjects = CDataManager::s_allObjects;
    }

    ~CSrvlinkModule()
    {
        // The update workers end before what they use goes.
        StopAllDataManagerWorkers();
        if (CHbxDataManager::dataManager != nullptr)
            CHbxDataManager::dataManager->StopAllThreads();
        CHbxDataManager::s_allObjects = nullptr;
        delete CDataManager::s_allObjects;
        CDataManager::s_allObjects = nullptr;
    }

    CSrvlinkModule(const CSrvlinkModule&) = delete;
    CSrvlinkModule& operator=(const CSrvlinkModule&) = delete;

    HINSTANCE m_hResources = nullptr;
    HINSTANCE m_hDialogResources = nullptr;
    CString m_strHome;
};

// After the data managers' statics (priority 64000), before the library's
// other static objects.
__attribute__((init_priority(65000))) CSrvlinkModule g_module;

std::atomic<int> g_orbBusy{0};

} // namespace

CString SrvlinkLoadString(unsigned nID)
{
    CString text;
    HINSTANCE h = g_module.m_hResources;
    if (h == nullptr || !text.LoadString(h, nID))
        AfxLoadString(nID, text);
    return text;
}

CString HomeDirectoryOf(const CString& strExePath)
{
    // Cut the file name, then the folder that holds the program.
    int slash = strExePath.ReverseFind('/');
    if (slash < 0)
        return CString();
    CString folder = strExePath.Left(slash);
    slash = folder.ReverseFind('/');
    return slash < 0 ? CString() : folder.Left(slash);
}

HINSTANCE GetSrvlinkResourceHandle()
{
    return g_module.m_hResources;
}

HINSTANCE GetSrvlinkDialogResourceHandle()
{
    return g_module.m_hDialogResources;
}

} // namespace srvlink2

// The earlier generation defines these in its own namespace (srvlink2.h).
#if SUITE_EARLIER_GENERATION
namespace srvlink2 {
#endif

CORBA::ORB_ptr GetOrb()
{
    static std::mutex mutex;
    static CORBA::ORB_var orb;
    static bool reported = false;
    std::lock_guard<std::mutex> lock(mutex);
    // A new ORB after an earlier one was shut down (tests do that).
    if (CORBA::is_nil(orb) || !idlorb::orbRunning()) {
        try {
            orb = idlorb::orb();
        } catch (const CORBA::SystemException&) {
            orb = CORBA::ORB::_nil();
            if (!reported) {
                reported = true;
                srvlink2::ReportMessage(srvlink2::SrvlinkLoadString(IDS_ORB_INIT_FAILED), MB_OK | MB_ICONERROR);
            }
        }
    }
    return orb.in();
}

int IsOrbBusy()
{
    return srvlink2::g_orbBusy.load();
}

void SetOrbBusy(int busy)
{
    srvlink2::g_orbBusy.store(busy);
}

CString& HomeDirectory()
{
    return srvlink2::g_module.m_strHome;
}

#if SUITE_EARLIER_GENERATION
} // namespace srvlink2
#endif
