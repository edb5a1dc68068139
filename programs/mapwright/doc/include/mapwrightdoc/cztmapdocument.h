// CZTMapDocument: the XML form of the map open in Mapwright: the ways in
// (a file, a map kept in the server, a new map) and out (a file) of Utils'
// map document, and the order in which the map model is read from it and
// written into it.
#pragma once

#include <mapwrightdoc/mapwrightdoc_export.h>

#include <utils/ztmapdom.h>

#include <afx/cstring.h>

class CBusObjs;
class CMapProperties;
class COperations;
class CUserMsgs;

namespace mapwright {

class MAPWRIGHTDOC_EXPORT CZTMapDocument {
public:
    CZTMapDocument();
    virtual ~CZTMapDocument();
    CZTMapDocument(const CZTMapDocument&) = delete;
    CZTMapDocument& operator=(const CZTMapDocument&) = delete;

    // Parses the file (it must exist and be XML; any extension) with
    // validation; the parsed document replaces the held one. A file that
    // fails leaves the held document as it was.
    bool LoadFromFile(const CString& strPath);
    // The map's text from the server through the facade; false for an old
    // map (the held document stays then too).
    bool LoadNativeMap(const CString& strMapName);
    // Writes the document with its DTD, then parses the written file again
    // to report problems; false when the file could not be written.
    bool SaveToFile(const CString& strPath);
    // Properties, variables, operations, messages, in that order; false
    // (what was read stays) when the document is malformed.
    bool ReadModel(CMapProperties& properties, CBusObjs& busObjs, COperations& operations, CUserMsgs& messages);
    // Properties; with bRegenerate the operations sorted by execution order,
    // the automatic code rebuilt and the server diagram generated; then
    // variables, operations and messages.
    void WriteModel(const CMapProperties& properties, const CBusObjs& busObjs, COperations* pOperations,
                    const CUserMsgs& messages, bool bRegenerate);
    // A new map of that name, version "2.0.0", with its server diagram.
    void CreateNew(const CString& strMapName);
    // The map name and format version of a file, read without validation.
    static bool PeekFile(const CString& strPath, CString& strMapName, CString& strFormatVersion);

    CZTMapDOM& GetDOM() { return m_dom; }

private:
    CZTMapDOM m_dom;
};

} // namespace mapwright
