/*
 * Loads function block descriptions from a template XML file and serves their parameters,
 * translated names and images. CFuncBlocks::Load turns the templates not marked hidden into
 * CFuncBlock objects, gives them their CFuncParam objects and then scales the block images into a
 * list. The map owns the blocks and a block owns its parameters, so pointers handed out end with
 * the next successful Load. Display name, image and region are worked out on first request and
 * kept in the block. SaveTranslations walks the same map to write the texts out for translation.
 */
#include <blockwright/cfuncblocks.h>

#include <blockwright/blockwright.h>
#include <blockwright/cblockres.h>
#include <blockwright/cknowntypes.h>
#include <blockwright/csessionprofile.h>
#include <blockwright/libutils.h>
#include <blockwright/serveraccess.h>

#include <blockwright/xmlhelpers.h>
#include <blockwright/xmlutils.h>

#include "blockwrightres.h"
#include "resourcetypes_p.h"

#include <afx/afxres.h>

#include <xercesc/dom/DOM.hpp>

using namespace xercesc;

namespace blockwright {

const char* const CFuncBlocks::TEMPLATE_NAMESPACE = "urn:blockwright:block-template";
const char* const CFuncBlocks::TEMPLATE_FILE = "client_template.xml";

// ---- CFuncParam ----

CFuncParam::CFuncParam(const CString& strName, const CString& strTypes, const CEnumValue& role, int nMinOccurs,
                       int nMaxOccurs, const CString& strDescription, bool bSubGraph, const CEnumValue& visibility)
    : m_strName(strName),
      m_strTypes(strTypes),
      m_role(role),
      m_nMinOccurs(nMinOccurs),
      m_nMaxOccurs(nMaxOccurs),
      m_strDescription(strDescription),
      m_bSubGraph(bSubGraph),
      m_visibility(visibility)
{}

CFuncParam::~CFuncParam() = default;

// The match is exact and pieces are not trimmed: "String|int" allows "int" but not "Int". Only the
// whole text ".*" is a wildcard; it is compared literally, not run as a regular expression.
bool CFuncParam::IsTypeAllowed(const CString& strType) const
{
    if (m_strTypes == ".*")
        return true;
    CStringArray pieces;
    CKnownTypes::SplitTypeList(m_strTypes, pieces);
    for (INT_PTR i = 0; i < pieces.GetSize(); ++i) {
        if (pieces[i] == strType)
            return true;
    }
    return false;
}

void CFuncParam::DebugTrace() const {}

void CFuncParams::DebugTrace() const
{
    for (INT_PTR i = 0; i < GetSize(); ++i)
        GetAt(i)->DebugTrace();
}

// ---- CFuncBlock ----

CFuncBlock::CFuncBlock(const CString& strName, const CString& strDescription, const CString& strImagePath, bool bError)
    : m_strName(strName),
      m_strDescription(strDescription),
      m_strImagePath(strImagePath),
      m_bError(bError)
{}

CFuncBlock::~CFuncBlock() = default;

CString CFuncBlock::GetTranslatedName() const
{
    return CBlockRes::GetInstance()->GetBlockTranslation(m_strName);
}

// Keeps what follows the last slash of the translated name, so "Translator/Map/Move" would show as
// "Move". The result is cached, so a translation that changes later is not picked up by this
// block.
const CString& CFuncBlock::GetDisplayName()
{
    if (m_strDisplayName.IsEmpty()) {
        const CString translated = GetTranslatedName();
        const int nSlash = translated.ReverseFind('/');
        m_strDisplayName = nSlash < 0 ? translated : translated.Mid(nSlash + 1);
    }
    return m_strDisplayName;
}

// The translation is looked up by block name on each call; the text from the template serves only
// when there is none.
CString CFuncBlock::GetDescription() const
{
    const CString translated = CBlockRes::GetInstance()->GetDescriptionTranslation(m_strName);
    return translated.IsEmpty() ? m_strDescription : translated;
}

// The caller gives up pParam whatever happens: an accepted parameter ends in m_owned, one with an
// unknown role is destroyed on return. Null is ignored.
void CFuncBlock::AddParam(CFuncParam* pParam)
{
    if (pParam == nullptr)
        return;
    // Taking ownership first lets the early return below free the object. The lists and the name
    // map hold plain pointers, which stay valid because m_owned keeps the object.
    std::unique_ptr<CFuncParam> owned(pParam);
    if (pParam->GetRole() == ROLE_INPUT)
        m_inputs.Add(pParam);
    else if (pParam->GetRole() == ROLE_OUTPUT)
        m_outputs.Add(pParam);
    else {
        pParam->DebugTrace();
        return;
    }
    // When two parameters share a name, FindParam returns the later one, while both remain in the
    // input or output lists.
    m_byName.SetAt(pParam->GetName(), pParam);
    m_owned.push_back(std::move(owned));
}

CFuncParam* CFuncBlock::FindParam(const CString& strName) const
{
    void* pParam = nullptr;
    return m_byName.Lookup(strName, pParam) ? static_cast<CFuncParam*>(pParam) : nullptr;
}

void CFuncBlock::GetAllParams(CFuncParams& params) const
{
    params.RemoveAll();
    params.Append(m_inputs);
    params.Append(m_outputs);
}

// Leaves out sub-graph parameters and those not visible at the top level. As the target is emptied
// first, it must not be the same list as the source.
void CFuncBlock::TopLevel(const CFuncParams& from, CFuncParams& to)
{
    to.RemoveAll();
    for (INT_PTR i = 0; i < from.GetSize(); ++i) {
        CFuncParam* pParam = from[i];
        if (!pParam->IsSubGraph() &&
            (pParam->GetVisibility() == VISIBILITY_TOP_ONLY || pParam->GetVisibility() == VISIBILITY_TOP_AND_SUB))
            to.Add(pParam);
    }
}

void CFuncBlock::GetInputParams(CFuncParams& params) const
{
    TopLevel(m_inputs, params);
}

void CFuncBlock::GetOutputParams(CFuncParams& params) const
{
    TopLevel(m_outputs, params);
}

namespace {

// A built-in image of the resource library (a bitmap resource), or null.
std::unique_ptr<QImage> BuiltInImage(UINT nID)
{
    const ResourceEntry* pEntry = AfxFindResource(GetResourceModule(), kResourceBitmap, nID);
    if (pEntry == nullptr)
        pEntry = AfxFindResource(nullptr, kResourceBitmap, nID);
    if (pEntry == nullptr)
        return nullptr;
    auto pImage = std::make_unique<QImage>();
    if (!pImage->loadFromData(pEntry->data, static_cast<int>(pEntry->size)))
        return nullptr;
    return pImage;
}

} // namespace

// The image file is tried first, then the built-in error or default bitmap. The result is null
// when neither loads, and the block keeps ownership of the image.
const QImage* CFuncBlock::GetImage()
{
    if (!m_bImageTried) {
        // Set before loading, so that a failed attempt is remembered too and the disk is not read
        // again on each call.
        m_bImageTried = true;
        if (!m_strImagePath.IsEmpty()) {
            auto pImage = std::make_unique<QImage>();
            if (pImage->load(QString::fromUtf8(m_strImagePath.GetString())))
                m_pImage = std::move(pImage);
        }
        if (!m_pImage)
            m_pImage = BuiltInImage(m_bError ? IDB_ERROR_BLOCK : IDB_DEFAULT_BLOCK);
    }
    return m_pImage.get();
}

// A null rectangle marks a region not yet known. A 32 by 24 image gives (0, 0, 32, 24); without an
// image the region stays null and the next call asks again.
QRect CFuncBlock::GetRegion()
{
    if (m_region.isNull()) {
        if (const QImage* pImage = GetImage())
            m_region = QRect(0, 0, pImage->width(), pImage->height());
    }
    return m_region;
}

// Name and translation both start with the untranslated name. All parameters are written,
// sub-graph ones included, inputs before outputs.
void CFuncBlock::WriteTranslation(DOMDocument* pDoc, DOMElement* pParent) const
{
    if (pDoc == nullptr || pParent == nullptr)
        return;
    DOMElement* pBlock = pDoc->createElement(u"block");
    SetXmlAttr(pBlock, "name", m_strName);
    SetXmlAttr(pBlock, "translation", m_strName);
    for (const CFuncParams* pParams : {&m_inputs, &m_outputs}) {
        for (INT_PTR i = 0; i < pParams->GetSize(); ++i) {
            DOMElement* pParam = pDoc->createElement(u"param");
            SetXmlAttr(pParam, "name", (*pParams)[i]->GetName());
            SetXmlAttr(pParam, "translation", (*pParams)[i]->GetName());
            pBlock->appendChild(pParam);
        }
    }
    DOMElement* pDescription = pDoc->createElement(u"description");
    SetXmlAttr(pDescription, "desc", m_strDescription);
    pBlock->appendChild(pDescription);
    pParent->appendChild(pBlock);
}

void CFuncBlock::DebugTrace() const
{
    m_inputs.DebugTrace();
    m_outputs.DebugTrace();
}

// ---- CFuncBlocks ----

CFuncBlocks::CFuncBlocks() = default;

CFuncBlocks::~CFuncBlocks()
{
    DeleteAll(m_blocks);
}

// The map stores plain pointers, so the blocks must be deleted before the entries go. GetNextAssoc
// moves the position on before the delete, so the walk does not depend on the deleted block.
void CFuncBlocks::DeleteAll(CMapStringToOb& blocks)
{
    CString key;
    CObject* pBlock = nullptr;
    for (POSITION pos = blocks.GetStartPosition(); pos != nullptr;) {
        blocks.GetNextAssoc(pos, key, pBlock);
        delete pBlock;
    }
    blocks.RemoveAll();
}

// Missing or unknown text gives VISIBILITY_TOP_ONLY, so a parameter outside a sub-graph is listed
// at the top level unless the template says "sub-only".
CEnumValue CFuncBlocks::ParseVisibility(const CString& strValue)
{
    if (strValue == "top-and-sub")
        return VISIBILITY_TOP_AND_SUB;
    if (strValue == "sub-only")
        return VISIBILITY_SUB_ONLY;
    return VISIBILITY_TOP_ONLY;
}

// Everything but "in" becomes an output, so the parameters made by Load always find a list in
// AddParam.
CEnumValue CFuncBlocks::ParseRole(const CString& strValue)
{
    return strValue == "in" ? ROLE_INPUT : ROLE_OUTPUT;
}

namespace {

// The elements of the template vocabulary below (or at) a node, in document order.
DOMNodeList* TemplateElements(const DOMNode* pNode, const char16_t* pszName)
{
    const Str2X ns(CFuncBlocks::TEMPLATE_NAMESPACE);
    if (pNode->getNodeType() == DOMNode::DOCUMENT_NODE)
        return static_cast<const DOMDocument*>(pNode)->getElementsByTagNameNS(ns.unicodeForm(), pszName);
    return static_cast<const DOMElement*>(pNode)->getElementsByTagNameNS(ns.unicodeForm(), pszName);
}

// The first text below the elements of that name under a template, or empty.
CString FirstTextOf(const DOMElement* pTemplate, const char16_t* pszName)
{
    DOMNodeList* pList = TemplateElements(pTemplate, pszName);
    for (XMLSize_t i = 0; i < pList->getLength(); ++i) {
        if (const CString text = GetXmlChildText(pList->item(i)); !text.IsEmpty())
            return text;
    }
    return CString();
}

CString TplAttr(const DOMElement* pElement, const char* pszName)
{
    return GetXmlAttrNS(pElement, CFuncBlocks::TEMPLATE_NAMESPACE, pszName);
}

} // namespace

// The checks that return false all come before the old blocks are deleted, so a false return
// leaves the earlier blocks and images in place.
bool CFuncBlocks::Load()
{
    if (!IsServerConnected())
        return false;
    CString path;
    if (!ServerGetTemplateLocation(path)) {
        // Without a location from the server, a template file in the working directory is
        // accepted, but only in debug mode.
        const CSessionProfile* pProfile = GetSessionProfile();
        if (pProfile == nullptr || !pProfile->IsDebugMode() || !FileExists(TEMPLATE_FILE))
            return false;
        path = TEMPLATE_FILE;
    }
    if (!FileExists(path))
        return false;
    CString pluginFolder;
    if (!ServerGetPluginLocation(pluginFolder))
        return false;
    XmlUtils xml;
    const DOMDocument* pDoc = xml.GetDocumentFromFile(path);
    if (pDoc == nullptr)
        return false;

    DeleteAll(m_blocks);
    DOMNodeList* pTemplates = TemplateElements(pDoc, u"template");
    for (XMLSize_t i = 0; i < pTemplates->getLength(); ++i) {
        const auto* pTemplate = static_cast<const DOMElement*>(pTemplates->item(i));
        if (TplAttr(pTemplate, "hide") == "true")
            continue;
        const bool bError = TplAttr(pTemplate, "isError") == "true";
        const CString name = TplAttr(pTemplate, "name");
        const CString description = FirstTextOf(pTemplate, u"description");
        // A template without image text gets the plug-in folder plus a slash as its path. That
        // does not load as an image, so GetImage falls back to a built-in bitmap.
        const CString image = FirstTextOf(pTemplate, u"image");
        // An absolute image path is used as it stands; anything else is
        // taken from the plug-in folder.
        const CString imagePath = (!image.IsEmpty() && image[0] == '/') ? image : pluginFolder + "/" + image;
        auto* pBlock = new CFuncBlock(name, description, imagePath, bError);
        DOMNodeList* pParams = TemplateElements(pTemplate, u"param");
        for (XMLSize_t j = 0; j < pParams->getLength(); ++j) {
            const auto* pParam = static_cast<const DOMElement*>(pParams->item(j));
            pBlock->AddParam(new CFuncParam(TplAttr(pParam, "name"), TplAttr(pParam, "type"),
                                            ParseRole(TplAttr(pParam, "role")), 0, 0, TplAttr(pParam, "description"),
                                            TplAttr(pParam, "subGraph") == "true",
                                            ParseVisibility(TplAttr(pParam, "visibility"))));
        }
        CObject* pOld = nullptr;
        // Block names are the map keys, so a later template replaces an earlier one of the same
        // name. The old block is deleted here because SetAt only overwrites the pointer.
        if (m_blocks.Lookup(name, pOld))
            delete pOld;
        m_blocks.SetAt(name, pBlock);
    }
    BuildImageList();
    CBlockRes::GetInstance();
    return true;
}

// Stores scaled copies, so the list does not depend on the blocks' own images. Scaling goes to
// exactly the size of m_imageRect and may change the proportions; a block without an image adds no
// entry.
void CFuncBlocks::BuildImageList()
{
    m_images.clear();
    m_images.reserve(static_cast<std::size_t>(m_blocks.GetCount()));
    CString key;
    CObject* pObject = nullptr;
    for (POSITION pos = m_blocks.GetStartPosition(); pos != nullptr;) {
        m_blocks.GetNextAssoc(pos, key, pObject);
        if (const QImage* pImage = static_cast<CFuncBlock*>(pObject)->GetBitmap())
            m_images.push_back(pImage->scaled(m_imageRect.size()));
    }
}

void CFuncBlocks::SaveTranslations(const CString& strPath)
{
    XmlUtils xml;
    DOMDocument* pDoc = xml.CreateDocument("funcBlockTranslations");
    DOMElement* pRoot = pDoc->getDocumentElement();
    SetXmlAttr(pRoot, "version", "4.2.0");
    CString key;
    CObject* pObject = nullptr;
    for (POSITION pos = m_blocks.GetStartPosition(); pos != nullptr;) {
        m_blocks.GetNextAssoc(pos, key, pObject);
        static_cast<CFuncBlock*>(pObject)->WriteTranslation(pDoc, pRoot);
    }
    XmlUtils::PrintToFile(pDoc, strPath);
}

} // namespace blockwright
