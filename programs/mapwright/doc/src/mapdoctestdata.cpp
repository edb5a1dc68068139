// The map document's test objects: the input and result stores, specs in
// the adapter kit's directory, new instances, and the test-data files.
#include <mapwrightdoc/cmapwrightdoc.h>

#include <utils/textparts.h>
#include <utils/ztstringarray.h>

#include "maptest_p.h"
#include "maptestres.h"
#include "mapwrightdoc_p.h"

#include <mapwrightdoc/busobjspecs.h>
#include <mapwrightdoc/cbodumpfile.h>
#include <mapwrightdoc/cmapwrighthost.h>
#include <mapwrightdoc/cmiscutils.h>
#include <mapwrightdoc/czthbxserver.h>

#include <srvlink2/cbodefverb.h>
#include <srvlink2/crzbusobjdef.h>

#include <adapterkit/businessobject.h>
#include <adapterkit/busobjandspecserializer.h>
#include <adapterkit/busobjspec.h>
#include <adapterkit/busobjspecdirectory.h>
#include <adapterkit/stringmessage.h>

#include <afx/msgbox.h>

#include <algorithm>
#include <cstring>

namespace mapwright {
namespace {

// Sets an entry of a store, deleting the object it replaces.
void StoreTestObject(CMapStringToPtr& store, const CString& strVar, BusinessObject* pObject)
{
    // Null is ignored and does not clear the entry; the Remove methods do that.
    if (pObject == nullptr)
        return;
    void* pOld = nullptr;
    // Storing the same object again must not delete it, or the store would keep a dangling
    // pointer.
    if (store.Lookup(strVar, pOld) && pOld != pObject)
        delete static_cast<BusinessObject*>(pOld);
    store.SetAt(strVar, pObject);
}

// Removes the entry without deleting the object, so ownership passes to the caller. Null means
// there was no entry.
BusinessObject* TakeTestObject(CMapStringToPtr& store, const CString& strVar)
{
    void* pOld = nullptr;
    if (!store.Lookup(strVar, pOld))
        return nullptr;
    store.RemoveKey(strVar);
    return static_cast<BusinessObject*>(pOld);
}

BusinessObject* FindTestObject(const CMapStringToPtr& store, const CString& strVar)
{
    void* pValue = nullptr;
    return store.Lookup(strVar, pValue) ? static_cast<BusinessObject*>(pValue) : nullptr;
}

} // namespace

// The store keeps ownership. The pointer holds until the entry is replaced or removed, or the
// variable is renamed, which deletes its test objects.
BusinessObject* CMapwrightDoc::GetTestInputBO(const CString& strVarName)
{
    return FindTestObject(m_testInputBOs, strVarName);
}

// The document takes ownership of pObject and deletes the object it replaces.
void CMapwrightDoc::SetTestInputBO(const CString& strVarName, BusinessObject* pObject)
{
    StoreTestObject(m_testInputBOs, strVarName, pObject);
}

BusinessObject* CMapwrightDoc::RemoveTestInputBO(const CString& strVarName)
{
    return TakeTestObject(m_testInputBOs, strVarName);
}

BusinessObject* CMapwrightDoc::GetTestResultBO(const CString& strVarName)
{
    return FindTestObject(m_testResultBOs, strVarName);
}

void CMapwrightDoc::SetTestResultBO(const CString& strVarName, BusinessObject* pObject)
{
    StoreTestObject(m_testResultBOs, strVarName, pObject);
}

BusinessObject* CMapwrightDoc::RemoveTestResultBO(const CString& strVarName)
{
    return TakeTestObject(m_testResultBOs, strVarName);
}

// Takes ownership of pObject and deletes the previous object unless it is the same one. Null
// clears the slot. The result tells whether the slot was empty before, not whether the call
// succeeded.
bool CMapwrightDoc::SetTestBO(BusinessObject* pObject)
{
    const bool bWasNone = m_pTestBO == nullptr;
    if (m_pTestBO != pObject)
        delete m_pTestBO;
    m_pTestBO = pObject;
    return bWasNone;
}

// Makes sure the adapter kit's directory holds a spec for the type, building it from the server's
// definition if needed. Exceptions end here as false, so it can serve as a callback of the dump
// loader.
bool CMapwrightDoc::RegisterBOSpec(const CString& strType, const char* pszVersion)
{
    try {
        CZTHBXServer& server = GetServer();
        srvlink2::CRZBusObjDef* pDef = nullptr;
        if (!server.CheckConnection(false) || !server.BusObjExists(strType, false) ||
            !server.GetBusObjDef(strType, pDef) || pDef == nullptr)
            return false;
        // A spec already in the directory is kept, and pszVersion then has no effect.
        if (getTheBusObjSpecDirectory()->find(strType.GetString()) == nullptr)
            CMiscUtils::AddBOSpecToDirectory(pDef, pszVersion);
        // Looked up again because adding the spec reports nothing here; finding it is the proof of
        // success.
        return getTheBusObjSpecDirectory()->find(strType.GetString()) != nullptr;
    } catch (...) {
        return false;
    }
}

// Registers the specs that a serialized message needs. A message that carries its specs is served
// from its own text; for others each type named in it is fetched through RegisterBOSpec. An empty
// message needs nothing and succeeds, while null fails.
bool CMapwrightDoc::RegisterAllBOSpec(const char* pszText)
{
    if (pszText == nullptr)
        return false;
    try {
        StringMessage message(pszText);
        std::vector<CString> fields;
        while (message.hasMoreTokens())
            fields.emplace_back(message.nextToken());
        if (fields.empty())
            return true;
        if (fields[0] == BusObjAndSpecSerializer::BUSOBJANDSPEC) {
            // The specs start at the third field, each a message of its own.
            for (size_t i = 2; i < fields.size(); ++i) {
                StringMessage specMessage(fields[i].GetString());
                auto* pSpec = new BusObjSpec(specMessage);
                // An inserted spec belongs to the directory. One without a name, or whose name is
                // already there, is deleted here instead.
                if (pSpec->getName() != nullptr && getTheBusObjSpecDirectory()->find(pSpec->getName()) == nullptr)
                    getTheBusObjSpecDirectory()->insert(pSpec);
                else
                    delete pSpec;
            }
            return true;
        }
        // A marker is followed by version and type: "BusinessObject", "1.0.0", "Customer"
        // registers Customer with version 1.0.0. Writing the bound as i + 2 < size keeps it right
        // for fewer than three fields, where an unsigned size - 2 would wrap around.
        for (size_t i = 0; i + 2 < fields.size(); ++i)
            if (fields[i] == "BusinessObject" && !RegisterBOSpec(fields[i + 2], fields[i + 1].GetString()))
                return false;
        return true;
    } catch (...) {
        return false;
    }
}

// Creates an object of the type with default values and a verb, owned by the caller. Null means no
// connection, an unknown type or an exception.
BusinessObject* CMapwrightDoc::CreateBOInstance(const CString& strType)
{
    try {
        CZTHBXServer& server = GetServer();
        srvlink2::CRZBusObjDef* pDef = nullptr;
        if (!server.IsConnected() || !server.BusObjExists(strType, false) || !server.GetBusObjDef(strType, pDef) ||
            pDef == nullptr)
            return nullptr;
        // The object is created by type name alone, so its spec has to be in the directory before
        // that.
        if (getTheBusObjSpecDirectory()->find(strType.GetString()) == nullptr)
            CMiscUtils::AddBOSpecToDirectory(pDef, nullptr);
        auto* pObject = new BusinessObject(strType.GetString());
        pObject->setDefaultAttrValues();
        std::vector<CString> verbs;
        if (srvlink2::CBODefVerbArray* pVerbs = pDef->GetVerbs(0))
            for (INT_PTR i = 0; i < pVerbs->GetSize(); ++i)
                verbs.push_back(pVerbs->GetAt(i)->name(srvlink2::RZ_NAME_FORM));
        // The default verb is the first by name regardless of case, not the first in the
        // definition: Update, create, Delete gives create. A type without verbs gets a null verb.
        SortNoCase(verbs);
        pObject->setVerb(verbs.empty() ? nullptr : verbs.front().GetString());
        return pObject;
    } catch (...) {
        return nullptr;
    }
}

// Appends the verbs to strText, one per line in the definition's order, without clearing it first.
// A type without verbs still gives true and adds nothing.
bool CMapwrightDoc::GetVerbsText(const CString& strType, CString& strText)
{
    CZTHBXServer& server = GetServer();
    srvlink2::CRZBusObjDef* pDef = nullptr;
    if (!server.CheckConnection(false) || !server.BusObjExists(strType, false) || !server.GetBusObjDef(strType, pDef) ||
        pDef == nullptr)
        return false;
    if (srvlink2::CBODefVerbArray* pVerbs = pDef->GetVerbs(0))
        for (INT_PTR i = 0; i < pVerbs->GetSize(); ++i)
            strText += pVerbs->GetAt(i)->name(srvlink2::RZ_NAME_FORM) + "\n";
    return true;
}

// A null object gives false without a message; a failed write shows its error to the user.
bool CMapwrightDoc::SaveTestData(const CString& strPath, const BusinessObject* pObject)
{
    if (pObject == nullptr)
        return false;
    CString strError;
    if (CBoDumpFile::WriteBoDumpToFile(pObject, strPath, strError))
        return true;
    CMapwrightHost* pHost = GetMapwrightHost();
    CMiscUtils::MessageBoxText(pHost != nullptr ? pHost->GetMainWnd() : nullptr, strError, MB_OK | MB_ICONSTOP);
    return false;
}

// Reads one object from a dump file, registering the specs of its types on the way through the
// callback. The caller owns the result; null means the user has already seen the error.
BusinessObject* CMapwrightDoc::LoadTestData(const CString& strPath)
{
    CString strError;
    std::unique_ptr<BusinessObject> pObject = CBoDumpFile::LoadBoDumpFromFile(
        strPath, [this](const CString& strType) { return RegisterBOSpec(strType, nullptr); }, strError);
    // An object without a spec is refused as well, and the unique_ptr then deletes it.
    if (pObject == nullptr || pObject->getTheSpec() == nullptr) {
        CMapwrightHost* pHost = GetMapwrightHost();
        CMiscUtils::MessageBoxText(pHost != nullptr ? pHost->GetMainWnd() : nullptr,
                                   TestString(IDS_TESTDATA_LOAD_FAILED) + "\n" + strError, MB_OK | MB_ICONSTOP);
        return nullptr;
    }
    return pObject.release();
}

// Loads a list of files separated by semicolons. A bad file is reported in the output, not in a
// message box, and the rest still load. On false, objects may therefore hold some results, and the
// caller owns them either way.
bool CMapwrightDoc::LoadTestFileList(const CString& strFiles, std::vector<BusinessObject*>& objects)
{
    bool bAll = true;
    for (const CString& strFile : SplitTrimmed(strFiles, ';')) {
        // Case does not matter, so "order.BO" is accepted while "order.txt" is reported and
        // skipped.
        if (strFile.GetLength() < 3 || strFile.Right(3).CompareNoCase(".bo") != 0) {
            TestOutputF(IDS_TEST_WRONG_FILE_TYPE, {strFile});
            bAll = false;
            continue;
        }
        CString strError;
        std::unique_ptr<BusinessObject> pObject = CBoDumpFile::LoadBoDumpFromFile(
            strFile, [this](const CString& strType) { return RegisterBOSpec(strType, nullptr); }, strError);
        if (pObject == nullptr) {
            DocOutputLine(strError);
            bAll = false;
            continue;
        }
        objects.push_back(pObject.release());
    }
    return bAll;
}

} // namespace mapwright
