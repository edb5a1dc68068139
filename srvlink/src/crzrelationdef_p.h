// What the relationship definition, its document and its roles share.
#pragma once

#include <srvlink2/crzobj.h>

#include <afx/cstring.h>

#include <rzmi/xmlelement.h>

#include <list>

namespace srvlink2 {

// A server call of the relationship classes that hands failures to the
// caller: a CORBA system exception becomes CRZException with string 45, a
// server error CRZException with the server's text; a server exception
// passes unchanged. Nothing is shown.
void RelationCall(const char* pszContext, CallBody body);

#if SUITE_EARLIER_GENERATION
// As RelationCall, but a server error with code 2205 or 2206 (a name the
// server holds already) throws CRZDuplicateEntityException with its text.
void RelationCallDuplicates(const char* pszContext, CallBody body);
#endif

#if !SUITE_EARLIER_GENERATION
class CRZRelationDef;
// The unannounced definitions of the process, in the order they were saved
// (window thread only).
std::list<CRZRelationDef*>& UnannouncedList();
#endif

// A resource string of srvlink2 with one text argument put in.
CString RelationText(unsigned nID, const CString& strArgument);

// Document helpers. The first child element of that name (prefix ignored),
// or a null element.
CXmlElement ChildOf(const CXmlElement& parent, const char* pszTag);
// A new element "zt:<tag>" (the root of a document of its own).
CXmlElement NewElement(const char* pszTag);
// An element "zt:<tag>" whose character content is text (none when empty).
CXmlElement TextElement(const char* pszTag, const CString& strText);
// "true" or "false".
const char* BoolText(bool b);

} // namespace srvlink2
