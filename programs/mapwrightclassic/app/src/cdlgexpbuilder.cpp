/*
 * Builds expressions for a map from a tree of categories, a member list and a function list.
 * Selecting a tree item fills both lists, with functions read from the API list file and members
 * taken from the item's definition. Business object, native map and relationship names are read
 * from the server when their category is first filled. Inserting a function replaces its numbered
 * placeholders with the selected item and member, or has a translation request write a native map
 * call. Slow server reads run aside and pass their results back in shared objects, while the
 * controls are changed after the wait.
 */
#include <mapwrightclassicapp/cdlgexpbuilder.h>

#include <mapwrightclassicapp/cdlgsetverb.h>
#include <mapwrightclassicapp/cserverwait.h>

#include "mapwrightclassicres.h"

#include <mapwrightclassicmodel/cobjmapbodef.h>
#include <mapwrightclassicmodel/ctranslationrequest.h>

#include <srvlink/chbxdatamanager.h>
#include <srvlink/crzbusobjdef.h>
#include <srvlink/crzrelationdef.h>
#include <srvlink/crzserver.h>
#include <utilsprior/resourcedll.h>

#include <afx/cdataexchange.h>
#include <afx/msgbox.h>
#include <afx/winmsg.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace mapwrightclassic {

namespace {

// Compared with the chosen function's whole text in OnInsertFunction, so it has to match the API
// list entry character for character.
constexpr const char* kVerbFunction = "busobj.setVerb(<1:String verb>)";

constexpr CExprBuilderDialog::Controls kExpBuilderControls = {
    IDC_EB_TREE,
    IDC_EB_MEMBERS,
    IDC_EB_FUNCTIONS,
    IDC_EB_EXPRESSION,
    IDC_EB_MEMBERS_CAPTION,
    IDC_EB_FUNCTIONS_CAPTION,
    IDC_EB_DESCRIPTION,
    IDC_EB_PLUS,
};

// The translator's messages as boxes.
class BuilderPrompt : public TranslationPrompt {
public:
    void Show(UINT, const CString& text) override { AfxMessageBox(text, MB_OK | MB_ICONSTOP); }
    bool AskYesNo(UINT, const CString& text) override
    {
        return AfxMessageBox(text, MB_YESNO | MB_ICONQUESTION) == IDYES;
    }
};

srvlink::CRZServer* BuilderServer()
{
    return srvlink::CDataManager::InitInstance()->GetServer();
}

// A call to the server off the window thread (the window serves its
// events; a silent server is told in one box). False when given up.
bool RunAside(srvlink::CRZServer* pServer, std::function<void()> call)
{
    // The server must not be null here; callers test it first. As a call can run on after being
    // given up, it should capture copies or shared pointers, never references to the caller's
    // locals.
    CServerWait wait(pServer->name(srvlink::RZ_NAME_FORM));
    return wait.Run(std::move(call));
}

} // namespace

// The operator buttons are handled as one range, so their resource ids must stay consecutive from
// IDC_EB_PLUS to IDC_EB_NOT.
BEGIN_MESSAGE_MAP(CDlgExpBuilder, CExprBuilderDialog)
    ON_NOTIFY(TVN_ITEMEXPANDED, IDC_EB_TREE, OnItemExpanded)
    ON_NOTIFY(TVN_SELCHANGED, IDC_EB_TREE, OnSelChanged)
    ON_LBN_SELCHANGE(IDC_EB_FUNCTIONS, OnFunctionChanged)
    ON_CONTROL_RANGE(BN_CLICKED, IDC_EB_PLUS, IDC_EB_NOT, OnOperator)
    ON_BN_CLICKED(IDC_EB_INSERT_ITEM, OnInsertItem)
    ON_BN_CLICKED(IDC_EB_INSERT_MEMBER, OnInsertMember)
    ON_BN_CLICKED(IDC_EB_INSERT_FUNCTION, OnInsertFunction)
    ON_BN_CLICKED(IDC_EB_CLEAR, OnClear)
END_MESSAGE_MAP()

CDlgExpBuilder::CDlgExpBuilder(CWnd* pParent, const CString& strApiFile)
    : CExprBuilderDialog(IDD_EXP_BUILDER, pParent, kExpBuilderControls),
      m_api(strApiFile.IsEmpty() ? CApiListFile::DefaultPath() : strApiFile)
{}

CDlgExpBuilder::~CDlgExpBuilder() = default;

void CDlgExpBuilder::DoDataExchange(CDataExchange* pDX)
{
    CExprBuilderDialog::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_EB_EXPRESSION, m_strExpression);
}

BOOL CDlgExpBuilder::OnInitDialog()
{
    CDialog::OnInitDialog();
    // The tree is built in any case; without the function list the dialog
    // ends after its message.
    const HTREEITEM hBusObj = AddTreeItem(TVI_ROOT, DllLoadString(IDS_EB_BUSOBJ), KindBusObjCategory, nullptr);
    const HTREEITEM hMap = AddTreeItem(TVI_ROOT, DllLoadString(IDS_EB_MAP), KindMapCategory, nullptr);
    const HTREEITEM hNative = AddTreeItem(hMap, DllLoadString(IDS_EB_NATIVE_MAP), KindNativeMapCategory, nullptr);
    const HTREEITEM hRel = AddTreeItem(TVI_ROOT, DllLoadString(IDS_EB_RELATIONSHIP), KindRelationshipCategory, nullptr);
    AddTreeItem(TVI_ROOT, DllLoadString(IDS_EB_STRING), KindStringCategory, nullptr);
    AddTreeItem(TVI_ROOT, DllLoadString(IDS_EB_CONTEXT), KindContextCategory, nullptr);
    AddTreeItem(TVI_ROOT, DllLoadString(IDS_EB_ZUV), KindZuvCategory, nullptr);
    // The mark is a child that makes an unread category expandable; FillCategory removes it when
    // it reads the names.
    for (HTREEITEM hCategory : {hBusObj, hNative, hRel})
        AddUnreadMark(hCategory);
    if (!m_api.IsOpen()) {
        AfxMessageBox(DllLoadString(IDS_EB_NO_API_FILE), MB_OK | MB_ICONEXCLAMATION);
        EndDialog(IDCANCEL);
        return TRUE;
    }
    // Selecting an item fills the function list from the API file, so this comes after the check
    // that the file is open.
    m_tree.SelectItem(hBusObj);
    return TRUE;
}

// Looks two levels deep, which is enough because the native map category, a child of the map
// category, is the deepest one. Null when there is no such item.
HTREEITEM CDlgExpBuilder::GetCategoryItem(int nKind) const
{
    for (HTREEITEM h = m_tree.GetRootItem(); h != nullptr; h = m_tree.GetNextSiblingItem(h)) {
        if (GetItemKind(h) == nKind)
            return h;
        for (HTREEITEM c = m_tree.GetChildItem(h); c != nullptr; c = m_tree.GetNextSiblingItem(c))
            if (GetItemKind(c) == nKind)
                return c;
    }
    return nullptr;
}

void CDlgExpBuilder::FillCategory(HTREEITEM hItem)
{
    const int nKind = GetItemKind(hItem);
    if (nKind != KindBusObjCategory && nKind != KindNativeMapCategory && nKind != KindRelationshipCategory)
        return;
    // The mark is there for the first fill only, so a category that has been filled is not filled
    // again with duplicates.
    if (!TakeUnreadMark(hItem))
        return;
    srvlink::CRZServer* pServer = BuilderServer();
    if (pServer == nullptr)
        return;
    srvlink::CDataManager* pDm = srvlink::CDataManager::InitInstance();
    // The names and the data manager's definitions (which it keeps).
    auto entries = std::make_shared<std::vector<std::pair<CString, CObject*>>>();
    if (nKind == KindBusObjCategory) {
        // The names the data manager lists; a definition is read when it
        // is chosen.
        if (!RunAside(pServer, [pDm, entries] {
                if (CStringList* pNames = pDm->RefreshBONames(0))
                    for (POSITION pos = pNames->GetHeadPosition(); pos != nullptr;)
                        entries->emplace_back(pNames->GetNext(pos), nullptr);
            }))
            return;
        // The object is null for now; OnSelChanged reads the definition and stores it with the
        // item when the person selects the name.
        for (const auto& [name, pObject] : *entries)
            AddTreeItem(hItem, name, KindBusObj, pObject);
        m_tree.SortChildren(hItem);
        m_tree.Expand(hItem, TVE_EXPAND);
    } else if (nKind == KindNativeMapCategory) {
        if (!RunAside(pServer, [pDm, entries] {
                if (srvlink::MapIdentityArray* pNames = pDm->GetAllNativeMapNames())
                    for (INT_PTR i = 0; i < pNames->GetSize(); ++i)
                        entries->emplace_back(pNames->GetAt(i).m_strName, nullptr);
            }))
            return;
        for (const auto& [name, pObject] : *entries)
            AddTreeItem(hItem, name, KindNativeMap, pObject);
    } else {
        if (!RunAside(pServer, [pDm, entries] {
                if (CMapStringToPtr* pDefs = pDm->GetRelationshipDefs(0))
                    for (POSITION pos = pDefs->GetStartPosition(); pos != nullptr;) {
                        CString name;
                        void* pDef = nullptr;
                        pDefs->GetNextAssoc(pos, name, pDef);
                        // The cast from void* goes to the definition's real type first, so that
                        // the conversion to CObject* that follows is right. OnSelChanged later
                        // casts back with dynamic_cast.
                        entries->emplace_back(name, static_cast<srvlink::CRZRelationDef*>(pDef));
                    }
            }))
            return;
        // A CMapStringToPtr is walked in no useful order, so the names are sorted before they go
        // into the tree.
        std::sort(entries->begin(), entries->end(), [](const auto& a, const auto& b) { return a.first < b.first; });
        for (const auto& [name, pDef] : *entries)
            AddTreeItem(hItem, name, KindRelationship, pDef);
    }
}

void CDlgExpBuilder::FillAPIList(UINT nCategory)
{
    m_functions.ResetContent();
    m_apiLines.RemoveAll();
    CStringArray names;
    // The category is looked up by its resource text, so these strings must agree with the
    // category names in the API file.
    m_api.ReadCategory(DllLoadString(nCategory), names, m_apiLines);
    for (INT_PTR i = 0; i < names.GetSize(); ++i) {
        const int nItem = m_functions.AddString(names[i]);
        // The index in reading order is kept with the item, because a sorted list box may place it
        // elsewhere: the third name read keeps 2 wherever it lands.
        m_functions.SetItemData(nItem, static_cast<DWORD_PTR>(i));
    }
}

void CDlgExpBuilder::OnSelChanged(NMHDR* pNMHDR, LRESULT* pResult)
{
    *pResult = 0;
    const HTREEITEM hItem = reinterpret_cast<NMTREEVIEW*>(pNMHDR)->itemNew.hItem;
    // The captions are cleared first because each case shows just those it needs; one left from
    // the previous item would mislabel a list.
    ClearCaptions();
    const int nKind = GetItemKind(hItem);
    switch (nKind) {
    case KindBusObjCategory:
    case KindBusObj: {
        m_members.ResetContent();
        srvlink::CRZServer* pServer = BuilderServer();
        if (nKind == KindBusObj && pServer != nullptr) {
            // The definition (the data manager keeps it) and its attributes.
            auto names = std::make_shared<std::vector<CString>>();
            // A shared pointer to a pointer: the worker can store the definition even after this
            // handler has given up and returned.
            auto pDef = std::make_shared<srvlink::CRZBusObjDef*>(nullptr);
            srvlink::CDataManager* pDm = srvlink::CDataManager::InitInstance();
            const CString type = m_tree.GetItemText(hItem);
            // When the wait is given up the item's object is left as it was and the member list
            // stays empty, but the functions below are still offered.
            if (RunAside(pServer, [pDm, type, pDef, names] {
                    *pDef = pDm->GetBO(type, 1, 0);
                    if (srvlink::CBODefAttrArray* pAttrs = *pDef != nullptr ? (*pDef)->GetAttrs(0) : nullptr)
                        for (INT_PTR i = 0; i < pAttrs->GetSize(); ++i)
                            names->push_back(pAttrs->GetAt(i)->name(srvlink::RZ_NAME_FORM));
                })) {
                SetItemObject(hItem, *pDef);
                for (const CString& name : *names)
                    m_members.AddString(name);
            }
            // Selecting the first attribute gives OnInsertFunction a member even if the person
            // never clicks one.
            if (m_members.GetCount() > 0)
                m_members.SetCurSel(0);
        }
        FillAPIList(IDS_EB_BUSOBJ);
        ShowCaption(IDC_EB_MEMBERS_CAPTION, DllLoadString(IDS_EB_ATTRIBUTES));
        ShowCaption(IDC_EB_FUNCTIONS_CAPTION, DllLoadString(IDS_EB_BUSOBJ_FUNCTIONS));
        break;
    }
    case KindMapCategory:
    case KindNativeMap:
        m_members.ResetContent();
        FillAPIList(IDS_EB_MAP);
        ShowCaption(IDC_EB_FUNCTIONS_CAPTION, DllLoadString(IDS_EB_MAP_FUNCTIONS));
        break;
    case KindRelationshipCategory:
    case KindRelationship:
        m_members.ResetContent();
        // The cast gives null for the category itself and for an item without a relationship
        // definition, and the role list then stays empty.
        if (auto* pDef =
                nKind == KindRelationship ? dynamic_cast<srvlink::CRZRelationDef*>(GetItemObject(hItem)) : nullptr) {
            const CMapStringToPtr& roles = pDef->getRoles(0);
            std::vector<CString> names;
            for (POSITION pos = roles.GetStartPosition(); pos != nullptr;) {
                CString role;
                void* pRole = nullptr;
                roles.GetNextAssoc(pos, role, pRole);
                names.push_back(role);
            }
            std::sort(names.begin(), names.end());
            for (const CString& name : names)
                m_members.AddString(name);
        }
        FillAPIList(IDS_EB_RELATIONSHIP);
        ShowCaption(IDC_EB_MEMBERS_CAPTION, DllLoadString(IDS_EB_ROLES));
        ShowCaption(IDC_EB_FUNCTIONS_CAPTION, DllLoadString(IDS_EB_RELATIONSHIP_FUNCTIONS));
        break;
    case KindStringCategory:
        m_members.ResetContent();
        FillAPIList(IDS_EB_STRING);
        ShowCaption(IDC_EB_FUNCTIONS_CAPTION, DllLoadString(IDS_EB_STRING_FUNCTIONS));
        break;
    case KindContextCategory:
        m_members.ResetContent();
        m_members.AddString("ztGenericBO");
        m_members.AddString("strInitiator");
        FillAPIList(IDS_EB_CONTEXT);
        ShowCaption(IDC_EB_MEMBERS_CAPTION, DllLoadString(IDS_EB_CONTEXT_VARIABLES));
        break;
    case KindZuvCategory:
        m_members.ResetContent();
        FillAPIList(IDS_EB_ZUV);
        ShowCaption(IDC_EB_FUNCTIONS_CAPTION, DllLoadString(IDS_EB_ZUV_FUNCTIONS));
        break;
    default: break; // the native map category and "Dummy": the lists stay
    }
}

// Copies the declaration and replaces each <number:type name> by the argument of that number,
// counted from 1. With "f(<1:String name>, <2:int n>)", the single argument Cust and quoting on,
// the result is f("Cust", <2:int n>), because number 2 has no argument. An empty argument also
// leaves its placeholder in place.
CString CDlgExpBuilder::BuildApiCall(const CStringArray& args, const CString& strDeclaration, const CString& strPrefix,
                                     bool bMarker, bool bQuoteStrings)
{
    CString call = strPrefix;
    for (int i = 0; i < strDeclaration.GetLength();) {
        const int nOpen = strDeclaration.Find('<', i);
        const int nClose = nOpen >= 0 ? strDeclaration.Find('>', nOpen) : -1;
        // Without a complete pair of angle brackets the rest is plain text and ends the loop.
        if (nOpen < 0 || nClose < 0) {
            call += strDeclaration.Mid(i);
            break;
        }
        call += strDeclaration.Mid(i, nOpen - i);
        const CString placeholder = strDeclaration.Mid(nOpen + 1, nClose - nOpen - 1);
        const int nColon = placeholder.Find(':');
        // A placeholder with no number before a colon gets 0, which matches no argument, so it is
        // copied unchanged.
        const int nArg = nColon > 0 ? std::atoi(placeholder.Left(nColon).GetString()) : 0;
        CString argument = nArg >= 1 && nArg <= args.GetSize() ? args[nArg - 1] : CString();
        if (argument.IsEmpty()) {
            call += strDeclaration.Mid(nOpen, nClose - nOpen + 1); // left for the person
        } else {
            CString type = placeholder.Mid(nColon + 1);
            type.Trim();
            // The type was trimmed, so the space in "String " asks for a parameter name after the
            // type and keeps longer type names that begin with String from being quoted.
            if (bQuoteStrings && type.Left(7) == "String ")
                argument = "\"" + argument + "\"";
            call += argument;
        }
        i = nClose + 1;
    }
    return bMarker ? call + kMarker : call;
}

// Has the translator write the call for a submap and returns it as text. Without a server or a
// request the result is empty, and OnInsertFunction then inserts nothing.
CString CDlgExpBuilder::NativeMapCall(const CString& strMap)
{
    BuilderPrompt prompt;
    srvlink::CRZServer* pServer = BuilderServer();
    if (pServer == nullptr)
        return CString();
    CServerWait wait(pServer->name(srvlink::RZ_NAME_FORM));
    const ServerCallRunner run = wait.Runner();
    std::shared_ptr<CTranslationRequest> request(CTranslationRequest::Create(pServer, prompt, run).release());
    if (!request)
        return CString();
    // One input and one output attribute with fixed names are enough for the translator to write a
    // call, so no real attribute has to be selected.
    request->AddAttribute("InObj", "", "", "InAttrName", "InAttrType", false, "", "", -1);
    request->AddAttribute("OutObj", "", "", "OutAttrName", "OutAttrType", true, "", "", -1);
    // A call given up runs on with the request it reads.
    const ServerCallRunner keep = [run, request](std::function<void()> call) {
        return run([request, call = std::move(call)] { call(); });
    };
    return request->CallSubMap(strMap, "ZtMap", "", prompt, keep);
}

void CDlgExpBuilder::OnInsertFunction()
{
    const HTREEITEM hItem = m_tree.GetSelectedItem();
    const int nFunction = m_functions.GetCurSel();
    if (hItem == nullptr || nFunction < 0)
        return;
    CString tree = m_tree.GetItemText(hItem);
    CString member;
    // Without a selected member the text stays empty, and BuildApiCall then leaves the second
    // placeholder to be filled in by hand.
    if (m_members.GetCurSel() >= 0)
        m_members.GetText(m_members.GetCurSel(), member);
    CString function;
    m_functions.GetText(nFunction, function);
    CString text;
    switch (GetItemKind(hItem)) {
    case KindNativeMap: text = NativeMapCall(tree); break;
    case KindBusObj: {
        CString prefix;
        bool bMarker = true;
        if (function == kVerbFunction && m_pAttr != nullptr) {
            // Takes off "busobj." so that the attribute's own variable can stand in front: with
            // the variable var the call starts as var.setVerb(.
            function = function.Mid(function.Find('.') + 1);
            CString var, type, third, path;
            m_pAttr->SplitPath(var, type, third, path, true);
            prefix = var + ".";
            CDlgSetVerb dlg(m_busObjVariables, this);
            // Cancelling the verb dialog inserts nothing at all.
            if (dlg.DoModal() != IDOK)
                return;
            if (dlg.m_nVerbSource == CDlgSetVerb::kLiteralVerb) {
                tree = dlg.m_strVerb;
            } else {
                tree.Format("%s.getVerb()", dlg.m_strBusObj.GetString());
                bMarker = false;
            }
        }
        // The order sets the placeholder numbers: 1 is the tree item's text, or the verb chosen
        // above, and 2 is the selected member.
        CStringArray args;
        args.Add(tree);
        args.Add(member);
        // Another business object's verb is an expression, not a text.
        text = BuildApiCall(args, function, prefix, bMarker, bMarker);
        break;
    }
    case KindRelationshipCategory:
    case KindStringCategory:
    case KindZuvCategory:
    case KindRelationship: {
        CStringArray args;
        args.Add(tree);
        args.Add(member);
        text = BuildApiCall(args, function, CString(), true);
        break;
    }
    default: break; // the business object, map, native map and context categories
    }
    // Kinds that offer no insertion leave the text empty, and the expression is then not touched.
    if (!text.IsEmpty())
        InsertEditString(text, false);
}

} // namespace mapwrightclassic
