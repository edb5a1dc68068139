/*
 * Stands between the program and the server link library, turning that library's exceptions into
 * return values and, for many operations, message boxes. EnsureConnected leads the way in: it
 * initialises the bridge once, logs in if there is no connection and then starts the console
 * watch. Template operations work on the manager's current project and mostly give up quietly when
 * there is none, while the business object queries do not check for one. Exceptions arrive as
 * owned pointers, so a handler either deletes them or passes them to a helper that does.
 */
#include <flowwrightserver/cztserver.h>

#include "flowwrightserver_p.h"
#include "flowwrightserverres.h"

#include <srvlink/qvobjtype.h>
#include <srvlink2/cdatamanager.h>
#include <srvlink2/crzbusobjdef.h>
#include <srvlink2/crzobj.h>
#include <srvlink2/crztemplate.h>
#include <srvlink2/ztcommsexception.h>
#include <srvlink2/ztsysdesk.h>
#include <utils/ztstringarray.h>

#include <afx/cstringlist.h>
#include <afx/msgbox.h>

#include <memory>

using srvlink2::CDataManager;
using srvlink2::ZtCommsException;
using srvlink2::ztSysdesk;

namespace flowwright {

namespace {

constexpr char kProgramName[] = "Flowwright";
constexpr char kTemplateVersion[] = "4.2.0";

// The message's resource text with its inserts filled from the arguments.
// The text of an exception is never one of the formats: callers append it.
CString Message(UINT nId)
{
    return LoadServerString(nId);
}

// The resource text must not ask for more inserts than the overload passes. The casts are needed
// because Format takes variable arguments and %s expects a plain character pointer.
CString Message(UINT nId, const CString& strArg)
{
    CString strText;
    strText.Format(LoadServerString(nId), static_cast<const char*>(strArg));
    return strText;
}

CString Message(UINT nId, const CString& strArg1, const CString& strArg2)
{
    CString strText;
    strText.Format(LoadServerString(nId), static_cast<const char*>(strArg1), static_cast<const char*>(strArg2));
    return strText;
}

// The exception's text behind the message, after a line break.
CString WithReason(const CString& strMessage, ZtCommsException* pException)
{
    std::unique_ptr<ZtCommsException> owned(pException);
    return strMessage + "\r\n" + owned->getMessage();
}

void ShowError(const CString& strText)
{
    AfxMessageBox(strText, MB_OK | MB_ICONERROR);
}

// Works on its own copy, so the caller's string keeps its blanks.
CString Trimmed(CString strText)
{
    strText.Trim();
    return strText;
}

CDataManager* Manager()
{
    return CDataManager::InitInstance();
}

} // namespace

bool CZTServer::Init(bool bShowErrors)
{
    return InitBridge(kProgramName, bShowErrors);
}

// A failed start can be tried again: the flag is set only once init has returned without throwing,
// and EnsureConnected calls Init as long as it is unset.
bool CZTServer::InitBridge(const CString& strAppName, bool bShowErrors)
{
    try {
        ztSysdesk::init(strAppName);
        m_bBridgeInit = true;
        return true;
    } catch (ZtCommsException* e) {
        if (bShowErrors)
            ShowError(WithReason(Message(IDS_BRIDGE_FAILED), e));
        else
            delete e;
    } catch (...) {
        if (bShowErrors)
            ShowError(Message(IDS_BRIDGE_FAILED));
    }
    return false;
}

// Success needs a non-zero result from LogToSysdesk; zero and an exception both end in false, with
// a message if bShowErrors is set.
bool CZTServer::Login(bool bShowErrors)
{
    try {
        // Read before the login and put back after it, so that a successful login ends with the
        // same current project.
        const CString strProject = Manager()->GetCurrentProjectName();
        if (CDataManager::LogToSysdesk() != 0) {
            if (m_hMainWnd != nullptr)
                Manager()->UniteObject(nullptr, m_hMainWnd);
            Manager()->SetCurrentProjectName(strProject, false);
            return true;
        }
        if (bShowErrors)
            ShowError(Message(IDS_LOGIN_FAILED));
    } catch (ZtCommsException* e) {
        if (bShowErrors)
            ShowError(WithReason(Message(IDS_LOGIN_FAILED), e));
        else
            delete e;
    } catch (...) {
        if (bShowErrors)
            ShowError(Message(IDS_LOGIN_FAILED));
    }
    return false;
}

// The steps depend on each other: no login is tried without the bridge, and Login runs only if
// IsConnected gives 0. Init and Login show their own errors, so an exception caught here is
// dropped without a message.
bool CZTServer::EnsureConnected(bool bShowErrors)
{
    try {
        if (!m_bBridgeInit && !Init(bShowErrors))
            return false;
        const bool bConnected = CDataManager::IsConnected() != 0 || Login(bShowErrors);
        if (bConnected)
            StartConsoleWatch();
        return bConnected;
    } catch (ZtCommsException* e) {
        delete e;
    } catch (...) {}
    return false;
}

// True with an empty array means that there are no projects; false means that the listing failed,
// and then the array is empty too.
bool CZTServer::ListProjects(CStringArray& projects)
{
    projects.RemoveAll();
    try {
        int nCount = 0;
        CString* pNames = ztSysdesk::listProjects(&nCount);
        if (pNames == nullptr || nCount < 1) {
            // The array belongs to the library and goes back through its own free, even when the
            // count is below 1.
            if (pNames != nullptr)
                ztSysdesk::free(pNames, nCount);
            return true;
        }
        for (int i = 0; i < nCount; ++i)
            projects.Add(pNames[i]);
        ztSysdesk::free(pNames, nCount);
        return true;
    } catch (ZtCommsException* e) {
        ShowError(WithReason(Message(IDS_PROJECTS_FAILED), e));
    } catch (...) {
        ShowError(Message(IDS_PROJECTS_FAILED));
    }
    projects.RemoveAll();
    return false;
}

// Empty both when no project is set and when the question failed, so HasCurrentProject treats a
// failure as "no project".
CString CZTServer::GetCurrentProjectName()
{
    try {
        return Manager()->GetCurrentProjectName();
    } catch (ZtCommsException* e) {
        delete e;
    } catch (...) {}
    return CString();
}

// True says only that no exception came.
bool CZTServer::SetCurrentProjectName(const CString& strName)
{
    try {
        Manager()->SetCurrentProjectName(strName, true);
        return true;
    } catch (ZtCommsException* e) {
        delete e;
    } catch (...) {}
    return false;
}

bool CZTServer::HasCurrentProject()
{
    return !GetCurrentProjectName().IsEmpty();
}

// Without a current project this returns false and shows nothing. Exceptions are reported here,
// but a false from the manager itself is passed on without a message.
bool CZTServer::GetAllTemplateNames(CStringArray& names, bool bRefresh)
{
    names.RemoveAll();
    if (!HasCurrentProject())
        return false;
    try {
        return Manager()->GetAllTemplateNames(names, bRefresh);
    } catch (ZtCommsException* e) {
        ShowError(WithReason(Message(IDS_TEMPLATE_NAMES_FAILED), e));
    } catch (...) {
        ShowError(Message(IDS_TEMPLATE_NAMES_FAILED));
    }
    names.RemoveAll();
    return false;
}

// Returns 1 if the name is listed, 0 if it is not and -1 if the list could not be had, which
// includes having no current project. The user has already been told in the -1 case, so callers
// just stop.
int CZTServer::FindTemplate(const CString& strName)
{
    CZTStringArray names;
    if (!GetAllTemplateNames(names, false)) {
        AfxMessageBox(Message(IDS_TEMPLATE_LIST_FAILED), MB_OK);
        return -1;
    }
    return names.Find(strName) >= 0 ? 1 : 0;
}

// False also covers a failed listing. Code that acts on a template's absence has to ask
// FindTemplate, as AddTemplate does.
bool CZTServer::IsExistingTemplate(const CString& strName)
{
    return FindTemplate(strName) == 1;
}

// An unknown template, a blank location and an exception all end in the same message and false. So
// true always comes with a non-empty location.
bool CZTServer::GetTemplateLocation(const CString& strName, CString& strLocation)
{
    strLocation.Empty();
    if (!HasCurrentProject())
        return false;
    try {
        if (srvlink2::CRZTemplate* pTemplate = Manager()->GetTemplate(strName))
            strLocation = Trimmed(pTemplate->GetLocation());
        if (!strLocation.IsEmpty())
            return true;
    } catch (ZtCommsException* e) {
        delete e;
    } catch (...) {}
    strLocation.Empty();
    AfxMessageBox(Message(IDS_TEMPLATE_NO_LOCATION, strName), MB_OK);
    return false;
}

bool CZTServer::AddTemplate(const CString& strName, CString& strLocation)
{
    strLocation.Empty();
    if (!HasCurrentProject())
        return false;
    // A listing that failed says nothing about the name: no template is made.
    const int nFound = FindTemplate(strName);
    if (nFound < 0)
        return false;
    if (nFound > 0) {
        AfxMessageBox(Message(IDS_TEMPLATE_EXISTS, strName), MB_OK);
        return false;
    }
    try {
        srvlink2::CRZTemplate* pTemplate =
            Manager()->AddTemplate(strName, kTemplateVersion, CString(), CString(), CString(), CString());
        if (pTemplate == nullptr)
            return false;
        strLocation = Trimmed(pTemplate->GetLocation());
        // A new template counts as added even if its location is blank, so callers may get true
        // with an empty strLocation.
        return true;
    } catch (ZtCommsException* e) {
        ShowError(WithReason(Message(IDS_TEMPLATE_ADD_FAILED, strName), e));
    } catch (...) {
        AfxMessageBox(Message(IDS_TEMPLATE_ADD_FAILED, strName), MB_OK);
    }
    strLocation.Empty();
    return false;
}

// Tells the server about a template that is new or changed; it does not create or store the
// template itself.
bool CZTServer::NotifyTemplate(const CString& strName, bool bCreated)
{
    if (!HasCurrentProject())
        return false;
    try {
        const CString strProject = GetCurrentProjectName();
        if (bCreated) {
            ztSysdesk::objectNew(strProject, strName, ztSysdesk::OBJECTTYPE_COLLAB_TEMPLATE);
            CDataManager* pProject = CDataManager::InitInstance(strProject);
            // The refresh is an extra step for new templates: a null manager or a zero from
            // IsUnique skips it, and the notification still counts as done.
            if (pProject != nullptr && pProject->IsUnique(QVOBJ_COLLAB_TEMPLATE, strName) != 0)
                pProject->RefreshTemplates(1);
        } else {
            ztSysdesk::objectModified(strProject, strName, ztSysdesk::OBJECTTYPE_COLLAB_TEMPLATE);
        }
        return true;
    } catch (ZtCommsException* e) {
        ShowError(WithReason(Message(IDS_TEMPLATE_NOTIFY_FAILED, strName), e));
    } catch (...) {
        AfxMessageBox(Message(IDS_TEMPLATE_NOTIFY_FAILED, strName), MB_OK);
    }
    return false;
}

bool CZTServer::NotifyTemplateCreated(const CString& strName)
{
    return NotifyTemplate(strName, true);
}

bool CZTServer::NotifyTemplateModified(const CString& strName)
{
    return NotifyTemplate(strName, false);
}

// True means that the compile call returned a text, which is not examined for errors here. On
// failure lines is not empty, unlike in the listing methods: it holds one entry with the reason,
// line breaks included.
bool CZTServer::CompileTemplate(const CString& strName, CStringArray& lines)
{
    lines.RemoveAll();
    if (!HasCurrentProject())
        return false;
    try {
        const CString strResult = ztSysdesk::compileCollabTemplate(GetCurrentProjectName(), strName);
        // A reader, if set, takes over the whole splitting of the result.
        if (m_compileReader) {
            m_compileReader(strResult, lines);
        } else {
            CString strLines = strResult;
            // Folding the breaks first lets the loop search for one character and leaves no "\r"
            // at the line ends.
            strLines.Replace("\r\n", "\n");
            int nStart = 0;
            // "a\n\nb\n" gives "a", "" and "b": blank lines inside are kept, but a final break
            // adds no empty line. An empty result adds nothing.
            while (nStart < strLines.GetLength()) {
                int nEnd = strLines.Find('\n', nStart);
                if (nEnd < 0)
                    nEnd = strLines.GetLength();
                lines.Add(strLines.Mid(nStart, nEnd - nStart));
                nStart = nEnd + 1;
            }
        }
        return true;
    } catch (ZtCommsException* e) {
        std::unique_ptr<ZtCommsException> owned(e);
        CString strText = owned->getMessage();
        // Only texts with bare "\r" breaks are converted. Replacing in a text that already has
        // "\r\n" would turn it into "\r\n\n".
        if (strText.Find("\r\n") < 0)
            strText.Replace("\r", "\r\n");
        // Drops lines that were added before the exception came.
        lines.RemoveAll();
        lines.Add(strText + "\r\n" + Message(IDS_COMPILE_FAILED));
    } catch (...) {
        lines.RemoveAll();
        lines.Add("\r\n" + Message(IDS_COMPILE_UNKNOWN_ERROR) + "\r\n" + Message(IDS_COMPILE_FAILED));
    }
    return false;
}

bool CZTServer::RemoveTemplate(const CString& strName)
{
    if (!HasCurrentProject())
        return false;
    try {
        const int nFound = FindTemplate(strName);
        if (nFound < 0)
            return false;
        if (nFound == 0) {
            AfxMessageBox(Message(IDS_TEMPLATE_NOT_FOUND, strName), MB_OK);
            return false;
        }
        // The server is told first. If this throws, DeleteTemplate is not reached and the manager
        // keeps its template.
        ztSysdesk::objectDeleted(GetCurrentProjectName(), strName, ztSysdesk::OBJECTTYPE_COLLAB_TEMPLATE);
        // The result is not looked at: the method returns true once the server call has come
        // through.
        DeleteTemplate(strName);
        return true;
    } catch (ZtCommsException* e) {
        std::unique_ptr<ZtCommsException> owned(e);
        // The reason travels inside the second insert, not in the format, so a percent sign in it
        // is printed as it stands.
        ShowError(Message(IDS_TEMPLATE_REMOVE_FAILED, strName, GetCurrentProjectName() + "\r\n" + owned->getMessage()));
    } catch (...) {
        ShowError(Message(IDS_TEMPLATE_REMOVE_FAILED, strName, GetCurrentProjectName()));
    }
    return false;
}

// Removes the template through the manager only, without notifying the server or showing a
// message; RemoveTemplate does the full job.
bool CZTServer::DeleteTemplate(const CString& strName)
{
    try {
        return Manager()->DeleteTemplate(strName, 0) != 0;
    } catch (ZtCommsException* e) {
        delete e;
    } catch (...) {}
    return false;
}

// The name is fetched before the deletion, so the caller still has it afterwards. It is also set
// when the deletion fails, but stays untouched if pObject is null or its name cannot be read.
bool CZTServer::DeleteTemplateObject(srvlink2::CRZObj* pObject, CString& strName)
{
    if (pObject == nullptr)
        return false;
    try {
        strName = pObject->name(srvlink2::RZ_NAME_FORM);
    } catch (ZtCommsException* e) {
        delete e;
        return false;
    } catch (...) {
        return false;
    }
    return DeleteTemplate(strName);
}

bool CZTServer::DeleteBO(srvlink2::CRZObj* pObject)
{
    if (pObject == nullptr)
        return false;
    try {
        return Manager()->DeleteBO(pObject->name(srvlink2::RZ_NAME_FORM), 0) != 0;
    } catch (ZtCommsException* e) {
        delete e;
    } catch (...) {}
    return false;
}

// A null list gives false without a message, while an empty list is a success. The list is only
// read here, not freed.
bool CZTServer::GetBONames(CStringArray& names, bool bRefresh)
{
    names.RemoveAll();
    try {
        CStringList* pNames = Manager()->RefreshBONames(bRefresh ? 1 : 0);
        if (pNames == nullptr)
            return false;
        for (POSITION pos = pNames->GetHeadPosition(); pos != nullptr;)
            names.Add(pNames->GetNext(pos));
        return true;
    } catch (ZtCommsException* e) {
        ShowError(WithReason(Message(IDS_BO_NAMES_FAILED), e));
    } catch (...) {
        AfxMessageBox(Message(IDS_BO_NAMES_FAILED), MB_OK);
    }
    names.RemoveAll();
    return false;
}

bool CZTServer::GetBOVerbs(const CString& strBO, CStringArray& verbs)
{
    verbs.RemoveAll();
    try {
        srvlink2::CRZBusObjDef* pDef = Manager()->GetBO(strBO, 1, 1);
        if (pDef == nullptr)
            return false;
        srvlink2::CBODefVerbArray* pVerbs = pDef->GetVerbs(0);
        // A definition without a verb array is a failure here, whereas GetBOAttributes answers a
        // missing attribute array with true and no entries.
        if (pVerbs == nullptr)
            return false;
        for (INT_PTR i = 0; i < pVerbs->GetSize(); ++i) {
            if (srvlink2::CBODefVerb* pVerb = pVerbs->GetAt(i))
                verbs.Add(pVerb->name(srvlink2::RZ_NAME_FORM));
        }
        return true;
    } catch (ZtCommsException* e) {
        delete e;
    } catch (...) {}
    verbs.RemoveAll();
    return false;
}

// Each entry reads "name::type", with a further "::" at the end if the type is not simple:
// "Id::String", but "Address::AddressBO::".
bool CZTServer::GetBOAttributes(const CString& strBO, CStringArray& attributes)
{
    attributes.RemoveAll();
    try {
        srvlink2::CRZBusObjDef* pDef = Manager()->GetBO(strBO, 1, 1);
        if (pDef == nullptr)
            return false;
        srvlink2::CBODefAttrArray* pAttrs = pDef->GetAttrs(0);
        if (pAttrs == nullptr)
            return true;
        for (INT_PTR i = 0; i < pAttrs->GetSize(); ++i) {
            srvlink2::CBODefAttr* pAttr = pAttrs->GetAt(i);
            if (pAttr == nullptr)
                continue;
            const CString strAttr = Trimmed(pAttr->name(srvlink2::RZ_NAME_FORM));
            const CString strType = Trimmed(pAttr->m_strType);
            // The trimmed copies serve only this test. The entry is built from the untrimmed
            // texts, so blanks around a name are kept.
            if (strAttr.IsEmpty() || strType.IsEmpty())
                continue;
            CString strEntry = pAttr->name(srvlink2::RZ_NAME_FORM) + "::" + pAttr->m_strType;
            if (pAttr->m_bSimpleType == 0)
                strEntry += "::";
            attributes.Add(strEntry);
        }
        return true;
    } catch (ZtCommsException* e) {
        delete e;
    } catch (...) {}
    attributes.RemoveAll();
    return false;
}

// Port "Order" of type "Customer" gives: BusObj OrderBusObj = new BusObj("Customer"); A blank port
// or type gives false and an empty declaration.
bool CZTServer::MakePortDeclaration(const CString& strPort, const CString& strType, CString& strDeclaration)
{
    strDeclaration.Empty();
    const CString strName = Trimmed(strPort);
    const CString strBO = Trimmed(strType);
    if (strName.IsEmpty() || strBO.IsEmpty())
        return false;
    strDeclaration.Format("BusObj %sBusObj = new BusObj(\"%s\");", static_cast<const char*>(strName),
                          static_cast<const char*>(strBO));
    return true;
}

// A failed translation gives the fragment back unchanged, so the caller always has text to work
// with but cannot tell that it failed.
CString CZTServer::TranslateToJava(const CString& strFragment)
{
    try {
        return ztSysdesk::translateToJava(strFragment, 7);
    } catch (ZtCommsException* e) {
        delete e;
    } catch (...) {}
    return strFragment;
}

// Stops the watch while the object's members still exist. The server connection is not closed
// here.
CZTServer::~CZTServer()
{
    StopConsoleWatch();
}

void CZTServer::StartConsoleWatch()
{
    m_consoleWatch.Start();
}

void CZTServer::StopConsoleWatch()
{
    m_consoleWatch.Stop();
}

} // namespace flowwright
