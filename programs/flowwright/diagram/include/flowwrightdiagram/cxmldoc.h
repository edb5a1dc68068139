// CXMLDoc: the document of the XML text window. It carries only the name
// of the temporary file the view shows; it reads and writes nothing.
#pragma once

#include <flowwrightdiagram/flowwrightdiagram_export.h>

#include <afx/cdocument.h>

class CArchive;

namespace flowwright {

class FLOWWRIGHTDIAGRAM_EXPORT CXMLDoc : public CDocument {
    DECLARE_DYNCREATE(CXMLDoc)
public:
    CXMLDoc();
    ~CXMLDoc() override;

    // Reads nothing (the view shows the named file itself).
    BOOL OnOpenDocument(LPCTSTR lpszPathName) override;
    void Serialize(CArchive& ar) override;
};

} // namespace flowwright
