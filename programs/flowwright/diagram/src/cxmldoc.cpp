/*
 * Reports every open as successful without reading the file, and serializes nothing.
 */
#include <flowwrightdiagram/cxmldoc.h>

#include <afx/carchive.h>

namespace flowwright {

IMPLEMENT_DYNCREATE(CXMLDoc, CDocument)

CXMLDoc::CXMLDoc() = default;

CXMLDoc::~CXMLDoc() = default;

BOOL CXMLDoc::OnOpenDocument(LPCTSTR /*lpszPathName*/)
{
    return TRUE;
}

void CXMLDoc::Serialize(CArchive& /*ar*/) {}

} // namespace flowwright
