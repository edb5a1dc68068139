// Reading helpers shared by the sources of the connector configuration
// document.
#pragma once

#include <afx/cstring.h>
#include <utils/ztdomdocbase.h>

namespace srvlink2::connectorxml {

// An element whose qualified name equals pszName, ignoring case.
bool IsElement(DOM_Node node, const char* pszName);
// The attribute of exactly that name; "" when absent.
CString ExactAttribute(DOM_Node node, const char* pszName);

} // namespace srvlink2::connectorxml
