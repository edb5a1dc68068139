// The activity document's editing operations: adding objects to a code
// unit, deleting them with what depends on them, copying out and pasting in.
#include <blockwright/cactivitydoc.h>

#include <blockwright/activitymodelhost.h>
#include <blockwright/cactivitygraph.h>
#include <blockwright/cactivityobjimporter.h>
#include <blockwright/cglobalvariables.h>
#include <blockwright/cknowntypes.h>
#include <blockwright/cobjcodeunit.h>
#include <blockwright/cobjectidregistry.h>
#include <blockwright/cobjfunc.h>
#include <blockwright/cobjlink.h>
#include <blockwright/cobjport.h>
#include <blockwright/cobjvalue.h>
#include <blockwright/cactivityframe.h>
#include <blockwright/cdlgzoomto.h>
#include <blockwright/cpreferencesheet.h>
#include <blockwright/editorresources.h>
#include <blockwright/csessionprofile.h>
#include <blockwright/libutils.h>
#include <blockwright/objecttypes.h>
#include <blockwright/serveraccess.h>
#include <blockwright/xmlhelpers.h>
#include <blockwright/xmlutils.h>

#include <xercesc/dom/DOM.hpp>

#include <algorithm>
#include <climits>

#include "../../res/blockwrightres.h"

namespace blockwright {

namespace {

// The kinds of note by their ordinal (label, description, comment, to-do).
const LazyResString* NoteKind(int nKind)
{
    static const LazyResString* const kinds[] = {&NOTE_LABEL, &NOTE_DESCRIPTION, &NOTE_COMMENT, &NOTE_TO_DO};
    for (const LazyResString* pKind : kinds) {
        if (pKind->GetOrdinal() == nKind)
            return pKind;
    }
    return nullptr;
}

CString TypeOf(const CActivityObject* pObject)
{
    if (const auto* pPort = dynamic_cast<const CObjPort*>(pObject))
        return pPort->GetType();
    if (const auto* pParam = dynamic_cast<const CObjParam*>(pObject))
        return pParam->GetType();
    if (const auto* pConstant = dynamic_cast<const CObjConstant*>(pObject))
        return pConstant->GetType();
    return CString();
}

} // namespace

CActivityObject* CActivityDoc::AddFunctionBlock(const CString& strCodeUnitId, const CString& strBlockPath,
                                                POINT position, CString& strNewId)
{
    CObjCodeUnit* pCodeUnit = FindCodeUnit(strCodeUnitId);
    CActivityModelHost* pHost = GetActivityModelHost();
    std::vector<FuncParamInfo> params;
    if (pCodeUnit == nullptr || pHost == nullptr || !pHost->GetFuncBlockParams(strBlockPath, params))
        return nullptr;
    CSessionProfile* pProfile = GetSessionProfile();
    auto* pBlock = new CObjFunc(GenerateObjectId(), strCodeUnitId, strBlockPath, false);
    pBlock->SetPosition(position);
    m_pGraph->Adopt(pBlock);
    pCodeUnit->AddObject(pBlock);
    for (const FuncParamInfo& info : params) {
        const CString type =
            pProfile != nullptr ? pProfile->GetKnownTypes()->GetPreferredType(info.strType) : info.strType;
        auto* pParam =
            new CObjParam(GenerateObjectId(), pBlock->GetId(), strBlockPath, info.strName, type, info.bSubGraph);
        m_pGraph->Adopt(pParam);
        if (CObjParam* pReplaced = pBlock->AddParam(pParam))
            m_pGraph->Delete(pReplaced);
    }
    SetModifiedFlag(TRUE);
    strNewId = pBlock->GetId();
    return pBlock;
}

CActivityObject* CActivityDoc::AddPort(const CString& strCodeUnitId, const CString& strName, const CString& strType,
                                       POINT position, CString& strNewId)
{
    CObjCodeUnit* pCodeUnit = FindCodeUnit(strCodeUnitId);
    if (pCodeUnit == nullptr)
        return nullptr;
    auto* pPort = new CObjPort(GenerateObjectId(), strCodeUnitId, 0, strName, strType);
    pPort->SetPosition(position);
    m_pGraph->Adopt(pPort);
    pCodeUnit->AddObject(pPort);
    SetModifiedFlag(TRUE);
    strNewId = pPort->GetId();
    return pPort;
}

CActivityObject* CActivityDoc::AddConstant(const CString& strCodeUnitId, POINT position, CString& strNewId)
{
    CObjCodeUnit* pCodeUnit = FindCodeUnit(strCodeUnitId);
    if (pCodeUnit == nullptr)
        return nullptr;
    auto* pConstant = new CObjConstant(GenerateObjectId(), strCodeUnitId);
    if (CSessionProfile* pProfile = GetSessionProfile())
        pConstant->SetType(pProfile->GetDefaultKnownType());
    pConstant->SetPosition(position);
    m_pGraph->Adopt(pConstant);
    pCodeUnit->AddObject(pConstant);
    SetModifiedFlag(TRUE);
    strNewId = pConstant->GetId();
    return pConstant;
}

CActivityObject* CActivityDoc::AddNote(const CString& strCodeUnitId, int nNoteKind, const CString& strText,
                                       POINT position, CString& strNewId)
{
    CObjCodeUnit* pCodeUnit = FindCodeUnit(strCodeUnitId);
    const LazyResString* pKind = NoteKind(nNoteKind);
    if (pCodeUnit == nullptr || pKind == nullptr)
        return nullptr;
    auto* pNote = new CObjSticky(GenerateObjectId(), strCodeUnitId, *pKind, strText);
    pNote->SetPosition(position);
    m_pGraph->Adopt(pNote);
    pCodeUnit->AddObject(pNote);
    SetModifiedFlag(TRUE);
    strNewId = pNote->GetId();
    return pNote;
}

CActivityObject* CActivityDoc::AddLink(const CString& strCodeUnitId, const CString& strFromId, const CString& strToId,
                                       CString& strNewId)
{
    CObjCodeUnit* pCodeUnit = FindCodeUnit(strCodeUnitId);
    CActivityObject* pFrom = FindObject(strFromId);
    CActivityObject* pTo = FindObject(strToId);
    if (pCodeUnit == nullptr || pFrom == nullptr || pTo == nullptr)
        return nullptr;
    auto* pPort = dynamic_cast<CObjPort*>(pTo);
    auto* pParam = dynamic_cast<CObjParam*>(pTo);
    if (pPort == nullptr && pParam == nullptr)
        return nullptr;
    FuncParamInfo info;
    if (pPort != nullptr || pParam->GetFuncParam(info)) {
        // One link feeds a target: the same source again is refused, another
        // source replaces the link there is.
        const CInLinks& in = pPort != nullptr ? pPort->GetInLink() : pParam->GetInLink();
        const CString oldLink = in.GetLinkId();
        if (!oldLink.IsEmpty() && FindObject(oldLink) != nullptr) {
            if (in.IsFromObject(strFromId))
                return nullptr;
            RemoveObject(oldLink);
        }
    }
    auto* pLink = new CObjLink(GenerateObjectId(), strCodeUnitId, strFromId, strToId);
    m_pGraph->Adopt(pLink);
    pCodeUnit->AddObject(pLink);
    if (pPort != nullptr)
        pPort->SetInLink(pLink->GetId(), strFromId, TypeOf(pFrom));
    else
        pParam->SetInLink(pLink->GetId(), strFromId, TypeOf(pFrom));
    SetModifiedFlag(TRUE);
    strNewId = pLink->GetId();
    return pLink;
}

CActivityObject* CActivityDoc::AddVariablePort(int nItemKind, int nItemSubKind, const CString& strText,
                                               const CString& strCodeUnitId, POINT position, CString& strNewId)
{
    if (FindCodeUnit(strCodeUnitId) == nullptr || strText.IsEmpty())
        return nullptr;
    if (nItemKind == CGlobalVariables::KIND_SIMPLE) {
        CString type;
        if (!CSessionProfile::GetSimpleGlobalVar(strText, type))
            return nullptr;
        return AddPort(strCodeUnitId, strText, type, position, strNewId);
    }
    if (nItemKind != CGlobalVariables::KIND_BUSOBJ)
        return nullptr;
    CString variable;
    CString rest;
    SplitAtDot(strText, variable, rest);
    CString busObjType;
    if (!CSessionProfile::GetBusObjGlobalVar(variable, busObjType))
        return nullptr;
    const bool bVerb = nItemSubKind == 22;
    COperationBase::BOAttrPath path;
    CString type = "BusObj";
    CString attrType;
    if (!rest.IsEmpty()) {
        if (!ResolveAttrPath(strText, busObjType, bVerb, path))
            return nullptr;
        attrType = bVerb ? CString("(Verb)") : path.m_strAttrType;
        if (path.m_bBusObj)
            type = path.m_bMultiple ? "BusObj[]" : "BusObj";
        else
            type = path.m_strAttrType.IsEmpty() ? CString("String") : path.m_strAttrType;
    }
    auto* pPort = static_cast<CObjPort*>(AddPort(strCodeUnitId, strText, type, position, strNewId));
    if (pPort != nullptr)
        pPort->SetAttrType(attrType);
    return pPort;
}

void CActivityDoc::CollectDependants(CActivityObject* pObject, std::vector<CString>& ids) const
{
    // What goes with the object: the parameters of a block with everything
    // in their sub-activities, and every link that touches any of them.
    std::vector<CActivityObject*> gone;
    if (auto* pBlock = dynamic_cast<CObjFunc*>(pObject)) {
        CObjParams blockParams;
        pBlock->GetParams(blockParams);
        for (INT_PTR i = 0; i < blockParams.GetSize(); ++i) {
            CActivityGraph::CollectTree(blockParams[i], gone);
        }
    }
    gone.push_back(pObject);
    std::vector<CActivityObject*> all;
    m_pGraph->GetAll(all);
    for (CActivityObject* pCandidate : all) {
        auto* pLink = dynamic_cast<CObjLink*>(pCandidate);
        if (pLink == nullptr)
            continue;
        const bool bTouches = std::any_of(gone.begin(), gone.end(), [pLink](const CActivityObject* p) {
            return p->GetId() == pLink->GetSourceId() || p->GetId() == pLink->GetTargetId();
        });
        const bool bInside = std::find(gone.begin(), gone.end(), pCandidate) != gone.end();
        if (bTouches && !bInside)
            ids.push_back(pLink->GetId());
    }
    // The parameters and their sub-activities go with the block itself
    // (RemoveObject).
}

bool CActivityDoc::DeleteObject(const CString& strId)
{
    CActivityObject* pObject = FindObject(strId);
    if (pObject == nullptr)
        return true;
    if (pObject->GetObjType() == OBJ_LINK)
        return RemoveObject(strId);
    if (pObject->GetObjType() == OBJ_PARAM)
        return false;
    if (auto* pPort = dynamic_cast<CObjPort*>(pObject); pPort != nullptr && pPort->IsPerm())
        return false;
    std::vector<CString> ids;
    CollectDependants(pObject, ids);
    for (const CString& id : ids) {
        if (FindObject(id) != nullptr)
            RemoveObject(id);
    }
    return RemoveObject(strId);
}

bool CActivityDoc::RemoveObject(const CString& strId)
{
    ShowActivityProperties();
    CActivityObject* pObject = FindObject(strId);
    if (pObject == nullptr)
        return true;
    if (auto* pOwner = dynamic_cast<CObjCodeUnit*>(FindObject(pObject->GetOwnerId())))
        pOwner->RemoveObject(pObject);
    if (auto* pLink = dynamic_cast<CObjLink*>(pObject)) {
        // The target forgets the link that fed it.
        CActivityObject* pTarget = FindObject(pLink->GetTargetId());
        if (auto* pPort = dynamic_cast<CObjPort*>(pTarget); pPort != nullptr && pPort->GetInLink().IsLink(strId))
            pPort->SetInLink("", "", "");
        if (auto* pParam = dynamic_cast<CObjParam*>(pTarget); pParam != nullptr && pParam->GetInLink().IsLink(strId))
            pParam->SetInLink("", "", "");
    }
    // A parameter takes its sub-activity along; each object that leaves
    // the table is announced.
    std::vector<CActivityObject*> tree;
    CActivityGraph::CollectTree(pObject, tree);
    std::vector<CString> ids;
    for (const CActivityObject* pGone : tree)
        ids.push_back(pGone->GetId());
    m_pGraph->Delete(pObject);
    for (const CString& id : ids) {
        RemoveFromHistory(id);
        SendHint(AE_HINT_OBJDELETED, id);
    }
    SetModifiedFlag(TRUE);
    return true;
}

bool CActivityDoc::ExportObjects(const CStringArray& ids, CString& strXml)
{
    XmlUtils xml;
    xercesc::DOMDocument* pDoc = xml.CreateDocument();
    if (pDoc == nullptr)
        return false;
    xercesc::DOMElement* pRoot = pDoc->createElement(Str2X("exportUnit").unicodeForm());
    pDoc->appendChild(pRoot);
    SetXmlAttr(pRoot, "xmlns:snp", "urn:blockwright:codeunit");
    std::vector<CActivityObject*> objects;
    LONG nLeft = INT_MAX;
    LONG nTop = INT_MAX;
    for (INT_PTR i = 0; i < ids.GetSize(); ++i) {
        CActivityObject* pObject = FindObject(ids[i]);
        if (pObject == nullptr || pObject->GetObjType() == OBJ_PORT || pObject->GetObjType() == OBJ_PARAM ||
            pObject->GetObjType() == OBJ_LINK)
            continue;
        objects.push_back(pObject);
        const RECT rect = pObject->GetRect();
        nLeft = std::min(nLeft, rect.left);
        nTop = std::min(nTop, rect.top);
    }
    const POINT origin{objects.empty() ? 0 : nLeft, objects.empty() ? 0 : nTop};
    for (CActivityObject* pObject : objects)
        pObject->WriteXml(&pDoc, pRoot, m_pGraph.get(), origin);
    if (!XmlUtils::PrintToString(pRoot, strXml, false))
        return false;
    // The last copy, readable in the current folder: a file that cannot be
    // written there does not stop the copy.
    XmlUtils::PrintToFile(pDoc, "exportedObjects.xml");
    return true;
}

bool CActivityDoc::ImportObjects(const CString& strXml, const CString& strCodeUnitId, POINT offset)
{
    CObjCodeUnit* pCodeUnit = FindCodeUnit(strCodeUnitId);
    if (pCodeUnit == nullptr)
        return false;
    XmlUtils xml;
    const xercesc::DOMDocument* pDoc = xml.GetDocumentFromStr(strXml);
    if (pDoc == nullptr || pDoc->getDocumentElement() == nullptr)
        return false;
    CActivityObjImporter importer(*m_pGraph);
    std::unique_ptr<CObjCodeUnit> pHolder(importer.ImportFragment(pDoc->getDocumentElement(), strCodeUnitId));
    if (pHolder == nullptr)
        return false;
    for (INT_PTR i = 0; i < pHolder->GetObjects().GetSize(); ++i) {
        CActivityObject* pObject = pHolder->GetObjects()[i];
        if ((offset.x != 0 || offset.y != 0) && pObject->GetObjType() != OBJ_PARAM &&
            pObject->GetObjType() != OBJ_LINK) {
            const RECT rect = pObject->GetRect();
            pObject->SetPosition(POINT{rect.left + offset.x, rect.top + offset.y});
        }
        pObject->SetOwnerId(strCodeUnitId);
        pCodeUnit->AddObject(pObject);
    }
    // A link whose end was not copied along has nothing to join.
    std::vector<CActivityObject*> all;
    m_pGraph->GetAll(all);
    for (CActivityObject* pObject : all) {
        auto* pLink = dynamic_cast<CObjLink*>(pObject);
        if (pLink != nullptr &&
            (FindObject(pLink->GetSourceId()) == nullptr || FindObject(pLink->GetTargetId()) == nullptr))
            RemoveObject(pLink->GetId());
    }
    SetModifiedFlag(TRUE);
    return true;
}

void CActivityDoc::OnZoomTo()
{
    CActivityFrame* pFrame = GetFrame();
    CDlgZoomTo dialog(pFrame);
    dialog.SetZoom(m_nZoom);
    INT_PTR result = IDCANCEL;
    {
        const CEditorResourceScope resources;
        result = dialog.DoModal();
    }
    // The frame refuses a value outside 20 to 400 and says so.
    if (result == IDOK)
        SetZoom(dialog.GetZoom());
}

void CActivityDoc::OnPreferences()
{
    CPreferenceSheet sheet(this, IDS_PREFERENCE_CAPTION, nullptr, 0);
    sheet.DoModal();
}

} // namespace blockwright
