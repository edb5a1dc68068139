// Collaboration template documents: DTD, identity on the root element, renaming.
#include <utils/zttemplatedomdocbase.h>

#include "ztxmltext_p.h"

#include <utils/ztxmlmemorymanager.h>

#include <xercesc/dom/DOM.hpp>

using namespace xercesc;

namespace {

constexpr char kClassNamePath[] =
    "TemplateDefinition/Properties/Property:Name=PropertyValues/Attributes/Attribute:Name=ClassName/Value";

} // namespace

CZTTemplateDOMDocBase::CZTTemplateDOMDocBase() = default;

CZTTemplateDOMDocBase::CZTTemplateDOMDocBase(const CZTTemplateDOMDocBase& other) = default;

CZTTemplateDOMDocBase& CZTTemplateDOMDocBase::operator=(const CZTTemplateDOMDocBase& other) = default;

CZTTemplateDOMDocBase::~CZTTemplateDOMDocBase() = default;

CString CZTTemplateDOMDocBase::GetDTD()
{
    return CString("\n\n<!DOCTYPE CollabTemplate [\n") + GetBaseDTD() + ztxml::kTemplateDTD + GetServerDiagramDTD() +
           GetServerMessagesDTD() + "]>\n\n";
}

CString CZTTemplateDOMDocBase::GetTemplateName()
{
    return GetDocumentName();
}

CString CZTTemplateDOMDocBase::GetTemplateVersion()
{
    if (!m_doc)
        return CString();
    return GetAttribString(m_doc->getDocumentElement(), "Version");
}

void CZTTemplateDOMDocBase::SetTemplateVersion(const CString& strVersion)
{
    if (!m_doc || m_doc->getDocumentElement() == nullptr)
        return;
    SetAttribute(m_doc->getDocumentElement(), "Version", strVersion.GetString());
}

CString CZTTemplateDOMDocBase::GetFormatVersion()
{
    if (!m_doc)
        return CString();
    return GetAttribString(m_doc->getDocumentElement(), "FormatVersion");
}

void CZTTemplateDOMDocBase::SetFormatVersion(const CString& strVersion)
{
    if (!m_doc || m_doc->getDocumentElement() == nullptr)
        return;
    SetAttribute(m_doc->getDocumentElement(), "FormatVersion", strVersion.GetString());
}

bool CZTTemplateDOMDocBase::RenameTemplateName(const CString& strNewName)
{
    if (!m_doc || m_doc->getDocumentElement() == nullptr)
        return false;
    xercesc::DOMElement* pRoot = m_doc->getDocumentElement();
    SetAttribute(pRoot, "Name", strNewName.GetString());
    if (DOM_Element pValue = LocateElement(pRoot, kClassNamePath, false))
        SetElementValueString(pValue, "UserCollaborations." + GetTemplateName());
    return true;
}

void CZTTemplateDOMDocBase::CreateTemplateDocument()
{
    if (m_doc)
        return;
    DOMImplementation* pImpl = DOMImplementationRegistry::getDOMImplementation(u"Core");
    m_doc = ztxml::AdoptDocument(
        pImpl->createDocument(nullptr, u"CollabTemplate", nullptr, &ZTXmlMemoryManager::Instance()));
}
