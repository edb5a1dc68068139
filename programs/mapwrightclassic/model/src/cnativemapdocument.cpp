/*
 * Keeps one open map as a pair: the editable model m_model and an optional server-side object
 * m_pNativeMap. Both open paths first reset the pair through NewMap, then hand the map's bytes to
 * the model, and reset again if that load fails, so a failed open does not bring the previous map
 * back. Outcomes travel in a DocumentResult, which can carry notes or a message even when the call
 * succeeds. Deletion works through the server object, so it needs an earlier open or NewMap that
 * set one up.
 */
#include <mapwrightclassicmodel/cnativemapdocument.h>
#include <mapwrightclassicmodel/modelstrings.h>

#include <srvlink/chbxdatamanager.h>
#include <srvlink/crzorrisantmap.h>

#include <afx/cexception.h>
#include <afx/cfile.h>
#include <afx/cmemfile.h>
#include <win/registry.h>

#include <vector>

namespace mapwrightclassic {

namespace {

// arg goes to Format whether or not the message has a place for it, so a message used here may
// hold at most one text placeholder.
DocumentResult Failure(UINT nId, const CString& arg = CString())
{
    DocumentResult result;
    result.ok = false;
    result.nMessageId = nId;
    result.text.Format(MessageText(nId), arg.GetString());
    return result;
}

DocumentResult FromLoad(const MapLoadResult& load)
{
    DocumentResult result;
    result.ok = load.ok;
    result.nMessageId = load.nMessageId;
    result.text = load.text;
    return result;
}

} // namespace

CNativeMapDocument::CNativeMapDocument() = default;
CNativeMapDocument::~CNativeMapDocument() = default;

// Clear empties the model's name, so the new name is set after it, and name must not refer to
// m_model.m_strName itself. With a null pDm no server object exists, and DeleteFromServer then
// answers kIdsMapNotFound.
void CNativeMapDocument::NewMap(srvlink::CDataManager* pDm, const CString& name)
{
    m_model.Clear();
    m_pNativeMap.reset();
    m_model.m_strName = name.IsEmpty() ? CString(MessageText(kIdsNewMapTitle)) : name;
    if (pDm != nullptr)
        m_pNativeMap.reset(pDm->CreateEmptyNativeMap(m_model.m_strName, kMapVersion));
}

DocumentResult CNativeMapDocument::OpenFromServer(srvlink::CDataManager& dm, const CString& name)
{
    NewMap(nullptr);
    std::unique_ptr<srvlink::CRZOrrisantMap> pMap(dm.GetNativeMap(name, kMapVersion));
    if (!pMap)
        return Failure(kIdsMapNotFound);
    if (!pMap->LoadMap())
        return Failure(0); // the server access library has said why
    if (!pMap->IsPreXMLMap())
        return Failure(kIdsNotPreXmlMap, name);
    CMemFile file(1024);
    if (!pMap->GetClientData(-1, file))
        return Failure(0);
    // The length is taken before Detach, which takes the buffer away from the file and leaves it
    // empty.
    const ULONGLONG nLength = file.GetLength();
    BYTE* pBytes = file.Detach();
    std::unique_ptr<BYTE[]> owned(pBytes);
    DocumentResult result;
    // Empty client data is not a failure: the model stays blank and no message file is asked for.
    if (nLength > 0) {
        CStringArray notes;
        MapLoadResult load = m_model.FromBytes(pBytes, static_cast<size_t>(nLength), dm.GetServer(), &notes);
        for (INT_PTR i = 0; i < notes.GetSize(); ++i)
            result.notes.push_back(notes[i]);
        if (!load.ok) {
            NewMap(nullptr);
            return FromLoad(load);
        }
        CString messages;
        if (pMap->GetMessageFileContent(messages)) {
            m_model.m_strMessages = messages;
        } else {
            // A missing message file does not undo the open: ok is left alone, and the id and text
            // serve as a warning.
            result.nMessageId = kIdsNoMessageFile;
            result.text.Format(MessageText(kIdsNoMessageFile), name.GetString());
        }
    }
    // Set after FromBytes, because the load overwrites the name with the one stored in the map;
    // the name asked for wins.
    m_model.m_strName = name;
    m_pNativeMap = std::move(pMap);
    return result;
}

DocumentResult CNativeMapDocument::OpenFromFile(srvlink::CDataManager* pDm, const CString& path)
{
    NewMap(nullptr);
    std::vector<BYTE> bytes;
    try {
        CFile file(path, CFile::modeRead | CFile::shareExclusive);
        // Read in pieces: the file's claimed length is not trusted for an
        // allocation, and a map file is small.
        BYTE chunk[65536];
        for (;;) {
            const UINT n = file.Read(chunk, sizeof chunk);
            if (n == 0)
                break;
            bytes.insert(bytes.end(), chunk, chunk + n);
            // The limit is 67,108,864 bytes, tested after each piece is added: 1,024 full pieces
            // just pass and the next byte fails, so at most one piece beyond the limit is held.
            if (bytes.size() > (64u << 20))
                return Failure(kIdsDamagedMap);
        }
    } catch (CException* e) {
        char text[512] = {};
        // The text must be fetched before Delete frees the exception. The id is then set to 0
        // because the text is the exception's own and not a catalogue message.
        e->GetErrorMessage(text, sizeof text);
        e->Delete();
        DocumentResult result = Failure(kIdsDamagedMap);
        result.nMessageId = 0;
        result.text = text;
        return result;
    }
    DocumentResult result;
    if (!bytes.empty()) {
        CStringArray notes;
        MapLoadResult load = m_model.FromBytes(bytes.data(), bytes.size(), pDm ? pDm->GetServer() : nullptr, &notes);
        for (INT_PTR i = 0; i < notes.GetSize(); ++i)
            result.notes.push_back(notes[i]);
        if (!load.ok) {
            NewMap(nullptr);
            return FromLoad(load);
        }
    }
    if (pDm != nullptr) {
        // Comes after the load because m_strName is by then the name stored in the file; the path
        // is not used as a name.
        m_pNativeMap.reset(pDm->CreateEmptyNativeMap(m_model.m_strName, kFileMapVersion));
        if (m_pNativeMap)
            m_pNativeMap->InitZTMap(m_model.m_strName, kMapVersion);
    }
    return result;
}

DocumentResult CNativeMapDocument::DeleteFromServer(srvlink::CDataManager& dm)
{
    if (!m_pNativeMap)
        return Failure(kIdsMapNotFound);
    const CString name = m_model.m_strName;
    if (!dm.DeleteMap(name, m_pNativeMap->GetZTMapVersion(), TRUE))
        return Failure(0); // refused: the map stays, and so does the document
    // Recording the name is optional: if the key cannot be opened, the deletion still counts as
    // done. The length includes the closing NUL, as REG_SZ data should.
    HKEY hKey = nullptr;
    if (RegCreateKeyExA(HKEY_CURRENT_USER, kCommonWindowsKey, 0, nullptr, 0, KEY_WRITE, nullptr, &hKey, nullptr) ==
        ERROR_SUCCESS) {
        RegSetValueExA(hKey, "MapName", 0, REG_SZ, reinterpret_cast<const BYTE*>(name.GetString()),
                       static_cast<DWORD>(name.GetLength() + 1));
        RegCloseKey(hKey);
    }
    NewMap(nullptr);
    return DocumentResult();
}

} // namespace mapwrightclassic
