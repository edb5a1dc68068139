// What the reader of a map's client data hands its element readers for the
// time of one load (through CArchive::m_pContext): the document's schema,
// the attributes found so far by path, and the notes of what was dropped.
// Kept per archive, so two loads never share it.
#pragma once

#include <mapwrightclassicmodel/mapwrightclassicmodel_export.h>

#include <mapwrightclassicmodel/attrpathindex.h>

#include <afx/cstringarray.h>

namespace srvlink {
class CRZServer;
}
class CArchive;
class CObject;

namespace mapwrightclassic {

class CDataFlow;
class CObjMapBODefAttr;

class MAPWRIGHTCLASSICMODEL_EXPORT MapLoadContext {
public:
    // The schema of the map document being read (1 to 3); 3 when storing.
    UINT m_nSchema = 3;
    srvlink::CRZServer* m_pServer = nullptr;
    AttrPathIndex m_attrsByPath; // path (no index, no type) -> attribute
    // Loading: the contained definitions being read. A slot's own
    // definition enters each attribute by its path once it is read (while
    // its bytes are in the cache), with its contained attributes after it;
    // those of a contained definition are not whole until it is in place.
    UINT m_nContainedDefsOpen = 0;
    CStringArray m_notes; // one line per link or input dropped
    // Storing: one buffer for the paths the links and inputs write, so that
    // a map of thousands of them does not make and free a text for each.
    CString m_pathBuffer;
    // The path of pAttr in the buffer (or text when pAttr is null).
    const CString& PathOf(const CObjMapBODefAttr* pAttr, const CString& text);

    // Attaches a link read back to the attributes of its two paths; false
    // (and the link left unattached) when either is not there.
    bool AttachFlow(CDataFlow& flow);

    // Writes an object of the map (null as null): each is owned by one
    // other (its window, its definition, its attribute, the map) and so
    // written once, as a new object, without the archive's table of the
    // objects it wrote.
    static void WriteOwned(CArchive& ar, const CObject* pOb);

    // The context of an archive, or null.
    static MapLoadContext* Of(CArchive& ar);
    // The schema the element readers of this archive follow.
    static UINT SchemaOf(CArchive& ar);
};

} // namespace mapwrightclassic
