// The message section of the earlier generation's documents: the messages
// are one text, under "Messages"/"SpecificMessages"; "CommonMessages" is
// written empty and never read.
#include <utils/ztdomdocbase.h>

#include <xercesc/dom/DOM.hpp>

using namespace xercesc;

// Stores one message text below a parent element and reads it back. AddMessages builds the
// elements, UpdateMessages falls back to it when "Messages" is absent, and SetMessages and
// GetMessages work on what exists.
DOM_Element ZTDOMDocBase::AddMessages(DOM_Element parent, const CString& strMessages)
{
    DOMElement* pMessages = AddElement(parent, "Messages");
    AddElement(pMessages, "CommonMessages", "");
    AddElement(pMessages, "SpecificMessages", strMessages.GetString());
    return pMessages;
}

DOM_Element ZTDOMDocBase::UpdateMessages(DOM_Element parent, const CString& strMessages)
{
    DOMElement* pMessages = LocateElement(parent, "Messages", false);
    if (pMessages == nullptr)
        return AddMessages(parent, strMessages);
    // Replaces the text in place, so a repeated update adds no second "Messages" element.
    if (DOMElement* pSpecific = LocateElement(pMessages, "SpecificMessages", true))
        SetElementValueString(pSpecific, strMessages);
    return pMessages;
}

// Unlike UpdateMessages, creates nothing: null means no "Messages" was found, and non-null does
// not prove the text was written.
DOM_Element ZTDOMDocBase::SetMessages(DOM_Element parent, const CString& strMessages)
{
    DOMElement* pMessages = LocateElement(parent, "Messages", true);
    if (pMessages == nullptr)
        return nullptr;
    if (DOMElement* pSpecific = LocateElement(pMessages, "SpecificMessages", true))
        SetElementValueString(pSpecific, strMessages);
    return pMessages;
}

void ZTDOMDocBase::GetMessages(DOM_Element parent, CString& strMessages)
{
    // The path repeats the names AddMessages writes; they must change together.
    strMessages = GetElementValueString(LocateElement(parent, "Messages/SpecificMessages", true));
}
