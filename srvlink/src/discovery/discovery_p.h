// Inside the discovery agent client: what its parts in several files share
// (documents, the settings, showing boxes and sending window messages from
// the listener's network threads on the user-interface thread). Defined in
// the object model's library (the agents' property model uses them too) and
// exported for the discovery library.
#pragma once

#include <srvlink2/srvlink2_export.h>

#include <utils/ztdomdocbase.h>

#include <afx/cstring.h>
#include <win/wintypes.h>

#include <functional>

namespace srvlink2::discovery {

// The settings key of the discovery client below HKEY_CURRENT_USER (each
// generation has its own).
#if SUITE_EARLIER_GENERATION
inline constexpr const char kSettingsKey[] = "Software\\Orrisant\\Srvlink\\Discovery";
#else
inline constexpr const char kSettingsKey[] = "Software\\Orrisant\\Srvlink2\\Discovery";
#endif

// A text setting of the discovery client; empty when unset.
SRVLINK2_EXPORT CString SettingText(const char* pszName);
// A number setting of the discovery client; 0 when unset.
SRVLINK2_EXPORT DWORD SettingNumber(const char* pszName);

// A new document whose element has the given tag.
SRVLINK2_EXPORT DOM_Document NewDocument(const char* pszRoot);
// Parses a UTF-8 text through the suite's parser for outside XML
// (namespaces on, nothing outside the text read). Null with the parser's
// message when it does not parse or has no document element.
SRVLINK2_EXPORT DOM_Document ParseText(const CString& strUtf8, const char* pszBufferId, CString& strError);
// Shows the library's parse error box (string 17) with the parser's message.
SRVLINK2_EXPORT void ReportParseError(const CString& strError);

// Runs fn on the user-interface thread and returns its result; the calling
// thread waits. Runs at once when called on that thread or when there is none.
SRVLINK2_EXPORT LRESULT RunOnUiThread(const std::function<LRESULT()>& fn);

// An attribute's text (native), "" when absent.
SRVLINK2_EXPORT CString Attr(DOM_Element element, const char* pszName);
SRVLINK2_EXPORT bool HasAttr(DOM_Element element, const char* pszName);
// Sets an attribute as it stands (an empty value stays empty).
SRVLINK2_EXPORT void SetAttr(DOM_Element element, const char* pszName, const CString& strValue);
// The text of the element's first text child (line ends as the document base reads them).
SRVLINK2_EXPORT CString ElementText(DOM_Element element);
// Element children of node, in order, with the given tag (any tag when null).
SRVLINK2_EXPORT void ChildElements(DOM_Node node, const char* pszTag, CArray<DOM_Element, DOM_Element>& out);
// Element descendants of node in document order with the given tag.
SRVLINK2_EXPORT void DescendantElements(DOM_Node node, const char* pszTag, CArray<DOM_Element, DOM_Element>& out);
// The first element descendant with the given tag, or null.
SRVLINK2_EXPORT DOM_Element FirstDescendant(DOM_Node node, const char* pszTag);

} // namespace srvlink2::discovery
