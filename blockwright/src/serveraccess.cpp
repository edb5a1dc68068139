/*
 * Wraps the calls to the server so that callers get a bool instead of an exception, and the user
 * sees a message box on failure. The typical path is a connection check, then the call inside
 * Guarded. The project name is shared state, handed to the data manager on each lookup, so
 * ServerSetProject belongs before the lookups that depend on it. ResolveAttrPath sits on top and
 * walks a dotted path one attribute lookup at a time.
 */
#include <blockwright/serveraccess.h>

#include <blockwright/blockwright.h>
#include <blockwright/csessionprofile.h>
#include <blockwright/ctokenizer.h>

#include "blockwrightres.h"

#include <srvlink/qvobjtype.h>
#include <srvlink2/cdatamanager.h>
#include <srvlink2/crzbusobjdef.h>
#include <srvlink2/ztcommsexception.h>
#include <srvlink2/ztsysdesk.h>

#include <afx/cstringlist.h>
#include <afx/msgbox.h>

#include <algorithm>
#include <memory>
#include <vector>

using namespace srvlink2;

namespace blockwright {

namespace {

CString g_strProject;

void ShowNotConnected()
{
    MessageBoxA(nullptr, LoadResString(IDS_SYSDESK_NOT_CONNECTED), AfxGetAppName(), MB_OK);
}

void ShowCommsError(ZtCommsException* pError)
{
    // The exception arrives as a pointer, and this function takes ownership: it is deleted on
    // return, so the catching code must not use it afterwards.
    const std::unique_ptr<ZtCommsException> owned(pError);
    CString text;
    text.Format(LoadResString(IDS_SYSDESK_COMMS_ERROR), owned ? owned->getMessage().GetString() : "");
    MessageBoxA(nullptr, text, AfxGetAppName(), MB_OK | MB_ICONERROR);
}

CDataManager* ProjectManager()
{
    return CDataManager::InitInstance(g_strProject);
}

// Runs a console call; a communication failure is shown and answers false.
template <class Call> bool Guarded(Call call)
{
    // Only ZtCommsException pointers are caught; anything else passes through to the caller.
    try {
        call();
        return true;
    } catch (ZtCommsException* pError) {
        ShowCommsError(pError);
        return false;
    }
}

// The member pointer selects which refresh call supplies the list. Without a connection names is
// left as it was; after a failed call it is empty. A null list counts as success with no names.
bool ListNames(CStringList* (CDataManager::*refresh)(int), CStringArray& names)
{
    if (!EnsureServerConnected())
        return false;
    names.RemoveAll();
    CStringList* pList = nullptr;
    if (!Guarded([&] { pList = (ProjectManager()->*refresh)(0); }))
        return false;
    if (pList == nullptr)
        return true;
    std::vector<CString> sorted;
    for (POSITION pos = pList->GetHeadPosition(); pos != nullptr;)
        sorted.push_back(pList->GetNext(pos));
    std::stable_sort(sorted.begin(), sorted.end(), [](const CString& a, const CString& b) { return a < b; });
    POSITION pos = pList->GetHeadPosition();
    for (const CString& name : sorted) {
        // The sorted names are also written back into the list's own nodes. SetAt must come before
        // GetNext, which moves pos on to the next node.
        pList->SetAt(pos, name);
        pList->GetNext(pos);
        names.Add(name);
    }
    return true;
}

} // namespace

bool IsServerConnected()
{
    return CDataManager::IsConnected() != 0;
}

bool EnsureServerConnected()
{
    if (IsServerConnected())
        return true;
    ShowNotConnected();
    return false;
}

bool ServerGetTemplateLocation(CString& strPath)
{
    if (!EnsureServerConnected())
        return false;
    return Guarded([&] { strPath = ztSysdesk::getActivityTemplateLocation(); });
}

bool ServerGetPluginLocation(CString& strPath)
{
    if (!EnsureServerConnected())
        return false;
    return Guarded([&] { strPath = ztSysdesk::getActivityPluginLocation(); });
}

bool ServerTranslateToJava(const CString& strXml, CString& strJava)
{
    if (!EnsureServerConnected())
        return false;
    const CSessionProfile* pProfile = GetSessionProfile();
    // Without a session profile the host kind falls back to HOST_MAPWRIGHT.
    const int nHostKind = pProfile ? static_cast<int>(pProfile->GetHostKind()) : CSessionProfile::HOST_MAPWRIGHT;
    return Guarded([&] { strJava = ztSysdesk::translateToJava(strXml, nHostKind); });
}

bool ServerSetProject(const CString& strProject)
{
    if (!EnsureServerConnected())
        return false;
    g_strProject = strProject;
    return true;
}

CString ServerGetProject()
{
    return g_strProject;
}

bool ServerListBONames(CStringArray& names)
{
    return ListNames(&CDataManager::RefreshBONames, names);
}

bool ServerListRelationships(CStringArray& names)
{
    return ListNames(&CDataManager::RefreshRelationshipDefinitions, names);
}

bool ServerListMaps(CStringArray& names)
{
    return ListNames(&CDataManager::RefreshMaps, names);
}

// True guarantees a non-null pDef. A communication failure sets it to null, but without a
// connection it is not touched, so rely on the result first.
bool ServerGetBO(const CString& strName, CRZBusObjDef*& pDef)
{
    if (!EnsureServerConnected())
        return false;
    if (!Guarded([&] { pDef = ProjectManager()->GetBO(strName, 0, 0); })) {
        pDef = nullptr;
        return false;
    }
    return pDef != nullptr;
}

bool ServerGetRelationshipDef(const CString& strName, CRZRelationDef*& pDef)
{
    if (!EnsureServerConnected())
        return false;
    if (!Guarded([&] { pDef = ProjectManager()->GetRelationshipDef(strName); })) {
        pDef = nullptr;
        return false;
    }
    return pDef != nullptr;
}

bool ServerBOExists(const CString& strName)
{
    if (!EnsureServerConnected())
        return false;
    bool bExists = false;
    // IsUnique answers 0 when the name is already taken, hence the comparison. A failed call also
    // gives false, so false alone does not prove that the object is absent.
    return Guarded([&] { bExists = ProjectManager()->IsUnique(QVOBJ_BUSINESS_OBJECT, strName) == 0; }) && bExists;
}

bool ServerGetBOAttribute(const CString& strBO, const CString& strAttr, CBODefAttr*& pAttr)
{
    if (!ServerBOExists(strBO))
        return false;
    CRZBusObjDef* pDef = nullptr;
    if (!ServerGetBO(strBO, pDef))
        return false;
    pAttr = pDef->GetAttribute(strAttr);
    return pAttr != nullptr;
}

// The first token is kept as written, and strType is the type in which the second is looked up. If
// "line" is a multiple object attribute, "Order.line.item" becomes "Order.line[0].item", given
// that the server returns those names unchanged. On false, out may be partly filled and should not
// be used.
bool ResolveAttrPath(const CString& strPath, const CString& strType, bool bVerb, COperationBase::BOAttrPath& out)
{
    out.m_strPath = strPath;
    out.m_strAttrType = strType;

    // Each call splits with a tokenizer of its own, so resolutions may nest.
    CTokenizer tokenizer;
    std::vector<CString> tokens;
    CString token;
    // The result says whether another token follows, so one more is read after each true. The
    // empty text in the loop means continue with the same path.
    bool bMore = tokenizer.NextToken(strPath, ".", token);
    tokens.push_back(token);
    while (bMore) {
        bMore = tokenizer.NextToken("", ".", token);
        tokens.push_back(token);
    }

    // A path without a dot needs no server lookup and stays as given.
    if (tokens.size() == 1) {
        out.m_bMultiple = false;
        out.m_bBusObj = !bVerb;
        out.m_bVerb = bVerb;
        out.m_strAttrType = bVerb ? CString("String") : strType;
        out.m_bTempVar = false;
        return true;
    }

    CString built = tokens.front();
    CString current = strType;
    CBODefAttr* pAttr = nullptr;
    // Handles only the tokens between first and last; with two tokens it does not run. Each
    // attribute's type becomes the object in which the next token is sought.
    for (std::size_t i = 1; i + 1 < tokens.size(); ++i) {
        if (!ServerGetBOAttribute(current, tokens[i], pAttr))
            return false;
        current = pAttr->IattrType();
        const bool bMultiple = pAttr->m_strCardinality != "1";
        built += "." + pAttr->name(RZ_NAME_FORM);
        // A step through a multiple object needs one element to go on from, so the first is taken.
        // Any cardinality other than "1" counts as multiple.
        if (!pAttr->m_bSimpleType && bMultiple)
            built += "[0]";
        out.m_bMultiple = bMultiple;
    }
    if (!ServerGetBOAttribute(current, tokens.back(), pAttr))
        return false;
    built += "." + pAttr->name(RZ_NAME_FORM);
    out.m_bBusObj = !pAttr->m_bSimpleType && !bVerb;
    if (!pAttr->m_bSimpleType) {
        out.m_bMultiple = pAttr->m_strCardinality != "1";
        // A verb is addressed on a single element, so the last object gets an index too. Without a
        // verb the path stays unindexed and m_bMultiple marks it as a list.
        if (out.m_bMultiple && bVerb)
            built += "[0]";
    }
    out.m_strAttrType = bVerb ? CString("String") : pAttr->IattrType();
    out.m_bVerb = bVerb;
    // The rebuilt path replaces the input only now, when every lookup has succeeded.
    out.m_strPath = built;
    out.m_bTempVar = false;
    return true;
}

} // namespace blockwright
