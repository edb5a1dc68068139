// Reading helpers shared by the sources of the connector configuration
// document.
#pragma once

#include <afx/clist.h>
#include <afx/cstring.h>
#include <utils/ztdomdocbase.h>

namespace srvlink2 {
class QvProperty;
}

namespace srvlink2::connectorxml {

#if !SUITE_EARLIER_GENERATION
// An element whose qualified name equals pszName, ignoring case.
bool IsElement(DOM_Node node, const char* pszName);
// The attribute of exactly that name; "" when absent.
CString ExactAttribute(DOM_Node node, const char* pszName);
// A flag element: true when its text is "true", ignoring case.
bool ElementFlag(DOM_Node node);
#endif

// The property of that name in the list; none for a null or empty name.
QvProperty* FindNamed(CList<QvProperty*>& list, const char* pszName);

} // namespace srvlink2::connectorxml
