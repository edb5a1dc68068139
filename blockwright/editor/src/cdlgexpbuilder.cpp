#include <blockwright/cdlgexpbuilder.h>

#include <blockwright/blockwright.h>
#include <blockwright/cmapoputils.h>
#include <blockwright/editorresources.h>
#include <blockwright/libutils.h>
#include <blockwright/serveraccess.h>

#include <srvlink2/crzbusobjdef.h>
#include <srvlink2/crzrelationdef.h>

#include <utils/operation.h>

#include <afx/cdataexchange.h>
#include <afx/msgbox.h>
#include <afx/winmsg.h>

#include "../../res/blockwrightres.h"

#include <cctype>
#include <cstring>

namespace blockwright {

namespace {

constexpr int IMAGE_CATEGORY = 0;
constexpr int IMAGE_BUSOBJ = 2;
constexpr int IMAGE_RELATIONSHIP = 3;
constexpr int IMAGE_MAP = 4;
constexpr int LINE_LENGTH = 511;

// The operator each button inserts.
const char* const OPERATORS[] = {"+", "-", "*", "/", "&", "|", "=", "<", ">", "~", "%", "!"};

CString TrimRight(const char* pszLine)
{
    CString line(pszLine);
    line.TrimRight();
    return line;
}

} // namespace

BEGIN_MESSAGE_MAP(CDlgExpBuilder, CDialog)
    ON_NOTIFY(TVN_ITEMEXPANDED, IDC_EB_TREE, OnItemExpanded)
    ON_NOTIFY(TVN_SELCHANGED, IDC_EB_TREE, OnSelChanged)
    ON_LBN_SELCHANGE(IDC_EB_APILIST, OnApiSelChanged)
    ON_CONTROL_RANGE(BN_CLICKED, IDC_EB_PLUS, IDC_EB_NOT, OnOperator)
    ON_BN_CLICKED(IDC_EB_INSERTTREESYMBOL, OnInsertTreeSymbol)
    ON_BN_CLICKED(IDC_EB_INSERTSYMBOL, OnInsertSymbol)
    ON_BN_CLICKED(IDC_EB_INSERTAPI, OnInsertApi)
    ON_BN_CLICKED(IDC_EB_CLEAR, OnClear)
END_MESSAGE_MAP()

CDlgExpBuilder::CDlgExpBuilder(CWnd* pParent) : CDialog(IDD_AE_EXPBUILDER, pParent)
{
    const UINT captions[] = {IDS_EB_BUSINESSOBJECT, IDS_EB_MAP,         IDS_EB_NATIVEMAP, IDS_EB_RELATIONSHIP,
                             IDS_EB_STRING,         IDS_EB_EXECCONTEXT, IDS_EB_ZUV};
    for (int i = 0; i < 7; ++i)
        m_captions[i] = LoadResString(captions[i]);
    {
        const CEditorResourceScope resources;
        m_images.Create(IDB_AE_EXPBUILDER, 16, 0, RGB(0, 255, 0));
    }
    CString path;
    if (FindDataFile("api.txt", path))
        m_pApiFile = std::fopen(path.GetString(), "r");
}

CDlgExpBuilder::~CDlgExpBuilder()
{
    if (m_pApiFile != nullptr)
        std::fclose(m_pApiFile);
}

INT_PTR CDlgExpBuilder::DoModal()
{
    const CEditorResourceScope resources;
    return CDialog::DoModal();
}

void CDlgExpBuilder::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_EB_TREE, m_tree);
    DDX_Control(pDX, IDC_EB_SYMBOLLIST, m_symbols);
    DDX_Control(pDX, IDC_EB_APILIST, m_apis);
    DDX_Control(pDX, IDC_EB_CODE, m_code);
    DDX_Text(pDX, IDC_EB_CODE, m_strResult);
}

BOOL CDlgExpBuilder::OnInitDialog()
{
    CDialog::OnInitDialog();
    if (m_pApiFile == nullptr) {
        AfxMessageBox(LoadResString(IDS_EB_NOAPIFILE), MB_ICONEXCLAMATION);
        EndDialog(IDCANCEL);
        return TRUE;
    }
    m_tree.SetImageList(&m_images, TVSIL_NORMAL);
    m_hBusObj = AddTreeItem(TVI_ROOT, m_captions[0], IMAGE_CATEGORY, IMAGE_CATEGORY, KIND_BUSOBJ_CATEGORY, nullptr);
    m_hMap = AddTreeItem(TVI_ROOT, m_captions[1], IMAGE_CATEGORY, IMAGE_CATEGORY, KIND_MAP_CATEGORY, nullptr);
    m_hNativeMap = AddTreeItem(m_hMap, m_captions[2], IMAGE_CATEGORY, IMAGE_CATEGORY, KIND_NATIVEMAP_CATEGORY, nullptr);
    m_hRelationship =
        AddTreeItem(TVI_ROOT, m_captions[3], IMAGE_CATEGORY, IMAGE_CATEGORY, KIND_RELATIONSHIP_CATEGORY, nullptr);
    m_hString = AddTreeItem(TVI_ROOT, m_captions[4], IMAGE_CATEGORY, IMAGE_CATEGORY, KIND_STRING_CATEGORY, nullptr);
    m_hContext = AddTreeItem(TVI_ROOT, m_captions[5], IMAGE_CATEGORY, IMAGE_CATEGORY, KIND_CONTEXT_CATEGORY, nullptr);
    AddTreeItem(TVI_ROOT, m_captions[6], IMAGE_CATEGORY, IMAGE_CATEGORY, KIND_ZUV_CATEGORY, nullptr);
    for (HTREEITEM hCategory : {m_hBusObj, m_hNativeMap, m_hRelationship})
        m_tree.InsertItem(DUMMY, hCategory);
    m_tree.SelectItem(m_hBusObj);
    return TRUE;
}

HTREEITEM CDlgExpBuilder::AddTreeItem(HTREEITEM hParent, const CString& strText, int nImage, int nSelectedImage,
                                      int nKind, CObject* pObject)
{
    const HTREEITEM hItem = m_tree.InsertItem(strText, nImage, nSelectedImage, hParent, TVI_LAST);
    if (hItem != nullptr) {
        m_records.push_back(std::make_unique<ItemRecord>(ItemRecord{nKind, pObject}));
        m_tree.SetItemData(hItem, reinterpret_cast<DWORD_PTR>(m_records.back().get()));
    }
    return hItem;
}

int CDlgExpBuilder::GetItemKind(HTREEITEM hItem) const
{
    const auto* pRecord = hItem != nullptr ? reinterpret_cast<const ItemRecord*>(m_tree.GetItemData(hItem)) : nullptr;
    return pRecord != nullptr ? pRecord->nKind : 0;
}

HTREEITEM CDlgExpBuilder::GetCategoryItem(int nKind) const
{
    switch (nKind) {
    case KIND_BUSOBJ_CATEGORY: return m_hBusObj;
    case KIND_MAP_CATEGORY: return m_hMap;
    case KIND_NATIVEMAP_CATEGORY: return m_hNativeMap;
    case KIND_RELATIONSHIP_CATEGORY: return m_hRelationship;
    case KIND_STRING_CATEGORY: return m_hString;
    case KIND_CONTEXT_CATEGORY: return m_hContext;
    default: break;
    }
    for (HTREEITEM h = m_tree.GetRootItem(); h != nullptr; h = m_tree.GetNextSiblingItem(h)) {
        if (GetItemKind(h) == nKind)
            return h;
    }
    return nullptr;
}

void CDlgExpBuilder::OnItemExpanded(NMHDR* pNMHDR, LRESULT* pResult)
{
    *pResult = 0;
    const auto* pTree = reinterpret_cast<NMTREEVIEW*>(pNMHDR);
    if (pTree->action == TVE_EXPAND)
        LoadCategory(pTree->itemNew.hItem);
}

void CDlgExpBuilder::LoadCategory(HTREEITEM hItem)
{
    if (hItem != m_hBusObj && hItem != m_hNativeMap && hItem != m_hRelationship)
        return;
    const HTREEITEM hFirst = m_tree.GetChildItem(hItem);
    if (hFirst == nullptr || m_tree.GetItemText(hFirst) != DUMMY)
        return;
    // Each category is loaded once: afterwards its first child is no "Dummy".
    m_tree.DeleteItem(hFirst);
    CStringArray names;
    if (hItem == m_hBusObj) {
        if (!ServerListBONames(names))
            return;
        for (INT_PTR i = 0; i < names.GetSize(); ++i) {
            srvlink2::CRZBusObjDef* pDef = nullptr;
            if (ServerGetBO(names[i], pDef) && pDef != nullptr)
                AddTreeItem(hItem, pDef->m_strName, IMAGE_BUSOBJ, IMAGE_BUSOBJ, KIND_BUSOBJ, pDef);
        }
        m_tree.SortChildren(hItem);
        m_tree.Expand(hItem, TVE_EXPAND);
    } else if (hItem == m_hNativeMap) {
        if (!ServerListMaps(names))
            return;
        for (INT_PTR i = 0; i < names.GetSize(); ++i)
            AddTreeItem(hItem, names[i], IMAGE_MAP, IMAGE_MAP, KIND_MAP, nullptr);
    } else {
        if (!ServerListRelationships(names))
            return;
        for (INT_PTR i = 0; i < names.GetSize(); ++i) {
            srvlink2::CRZRelationDef* pDef = nullptr;
            if (ServerGetRelationshipDef(names[i], pDef) && pDef != nullptr)
                AddTreeItem(hItem, names[i], IMAGE_RELATIONSHIP, IMAGE_RELATIONSHIP, KIND_RELATIONSHIP, pDef);
        }
    }
}

void CDlgExpBuilder::ShowTitle(int nControl, UINT nTextId)
{
    SetDlgItemText(nControl, nTextId != 0 ? LoadResString(nTextId) + ":" : CString());
}

void CDlgExpBuilder::OnSelChanged(NMHDR* pNMHDR, LRESULT* pResult)
{
    *pResult = 0;
    const HTREEITEM hItem = reinterpret_cast<NMTREEVIEW*>(pNMHDR)->itemNew.hItem;
    SetDlgItemText(IDC_EB_SYMBOLTITLE, "");
    SetDlgItemText(IDC_EB_APITITLE, "");
    SetDlgItemText(IDC_EB_APIDESC, "");
    m_symbols.ResetContent();
    const auto* pRecord = hItem != nullptr ? reinterpret_cast<const ItemRecord*>(m_tree.GetItemData(hItem)) : nullptr;
    if (pRecord == nullptr) {
        m_apis.ResetContent();
        m_apiLines.RemoveAll();
        return;
    }
    switch (pRecord->nKind) {
    case KIND_BUSOBJ_CATEGORY:
    case KIND_BUSOBJ:
        if (auto* pDef = dynamic_cast<srvlink2::CRZBusObjDef*>(pRecord->pObject)) {
            if (srvlink2::CBODefAttrArray* pAttrs = pDef->GetAttrs(0)) {
                for (INT_PTR i = 0; i < pAttrs->GetSize(); ++i)
                    m_symbols.AddString(pAttrs->GetAt(i)->m_strName);
            }
            if (m_symbols.GetCount() > 0)
                m_symbols.SetCurSel(0);
        }
        FillAPIList(m_captions[0]);
        ShowTitle(IDC_EB_SYMBOLTITLE, IDS_EB_ATTRIBUTES);
        ShowTitle(IDC_EB_APITITLE, IDS_EB_BOAPIS);
        break;
    case KIND_MAP_CATEGORY:
    case KIND_NATIVEMAP_CATEGORY:
    case KIND_MAP:
        FillAPIList(m_captions[1]);
        ShowTitle(IDC_EB_APITITLE, IDS_EB_MAPAPIS);
        break;
    case KIND_RELATIONSHIP_CATEGORY:
    case KIND_RELATIONSHIP:
        if (auto* pDef = dynamic_cast<srvlink2::CRZRelationDef*>(pRecord->pObject)) {
            const CMapStringToPtr& roles = pDef->getRoles(0);
            POSITION pos = roles.GetStartPosition();
            while (pos != nullptr) {
                CString role;
                void* pRole = nullptr;
                roles.GetNextAssoc(pos, role, pRole);
                m_symbols.AddString(role);
            }
        }
        FillAPIList(m_captions[3]);
        ShowTitle(IDC_EB_SYMBOLTITLE, IDS_EB_PARTICIPANTS);
        ShowTitle(IDC_EB_APITITLE, IDS_EB_RELAPIS);
        break;
    case KIND_STRING_CATEGORY:
        FillAPIList(m_captions[4]);
        ShowTitle(IDC_EB_APITITLE, IDS_EB_STRINGAPIS);
        break;
    case KIND_CONTEXT_CATEGORY:
        m_symbols.AddString(LoadResString(IDS_EB_GENERICBO));
        m_symbols.AddString(LoadResString(IDS_EB_INITIATOR));
        FillAPIList(m_captions[5]);
        ShowTitle(IDC_EB_SYMBOLTITLE, IDS_EB_BUILTINVARS);
        break;
    case KIND_ZUV_CATEGORY:
        FillAPIList(m_captions[6]);
        ShowTitle(IDC_EB_APITITLE, IDS_EB_ZUVAPIS);
        break;
    default: break;
    }
}

CString CDlgExpBuilder::ApiDisplayName(const CString& strSignature)
{
    const int nSpace = strSignature.Find(' ');
    const int nParen = strSignature.Find('(');
    if (nSpace >= 0 && (nParen < 0 || nSpace < nParen))
        return strSignature.Mid(nSpace + 1);
    return strSignature;
}

CString CDlgExpBuilder::ApiStoredLine(const CString& strLine)
{
    const int nSpace = strLine.Find(' ');
    const int nDot = strLine.Find('.');
    const int nParen = strLine.Find('(');
    if (nSpace >= 0 && nDot > nSpace && nParen > nDot)
        return strLine.Left(nSpace + 1) + strLine.Mid(nDot + 1);
    return strLine;
}

void CDlgExpBuilder::FillAPIList(const CString& strCategory)
{
    if (m_apis.GetSafeHwnd() != nullptr)
        m_apis.ResetContent();
    m_apiLines.RemoveAll();
    if (m_pApiFile == nullptr)
        return;
    std::rewind(m_pApiFile);
    char buffer[LINE_LENGTH + 1];
    bool bInSection = false;
    while (std::fgets(buffer, sizeof(buffer), m_pApiFile) != nullptr) {
        const CString line = TrimRight(buffer);
        if (buffer[0] == '[') {
            if (bInSection)
                break;
            // The name between the first and the last character.
            bInSection = line.GetLength() >= 2 && line.Mid(1, line.GetLength() - 2) == strCategory;
            continue;
        }
        if (!bInSection)
            continue;
        const int nEqual = line.Find('=');
        if (nEqual < 0)
            continue;
        m_apiLines.Add(ApiStoredLine(line));
        if (m_apis.GetSafeHwnd() != nullptr) {
            const int nItem = m_apis.AddString(ApiDisplayName(line.Left(nEqual)));
            m_apis.SetItemData(nItem, static_cast<DWORD_PTR>(m_apiLines.GetSize() - 1));
        }
    }
}

void CDlgExpBuilder::OnApiSelChanged()
{
    const int nItem = m_apis.GetCurSel();
    if (nItem < 0)
        return;
    const auto nLine = static_cast<INT_PTR>(m_apis.GetItemData(nItem));
    if (nLine >= 0 && nLine < m_apiLines.GetSize())
        SetDlgItemText(IDC_EB_APIDESC, m_apiLines[nLine]);
}

void CDlgExpBuilder::InsertEditString(const CString& strText, bool bPlaceholder)
{
    const CString text = bPlaceholder ? strText + " <<Expr>>" : strText;
    int nStart = 0;
    int nEnd = 0;
    m_code.GetSel(nStart, nEnd);
    if (nStart < 0 || nEnd < 0)
        nStart = nEnd = 0;
    m_code.SetSel(nStart, nEnd, TRUE);
    m_code.ReplaceSel(text, TRUE);
    const int nCaret = nStart + text.GetLength();
    m_code.SetSel(nCaret, nCaret);
}

void CDlgExpBuilder::OnOperator(UINT nID)
{
    if (nID >= IDC_EB_PLUS && nID <= IDC_EB_NOT)
        InsertEditString(CString(" ") + OPERATORS[nID - IDC_EB_PLUS], true);
}

void CDlgExpBuilder::OnInsertTreeSymbol()
{
    const HTREEITEM hItem = m_tree.GetSelectedItem();
    const CString text = hItem != nullptr ? m_tree.GetItemText(hItem) : CString();
    if (!text.IsEmpty())
        InsertEditString(text, false);
}

void CDlgExpBuilder::OnInsertSymbol()
{
    const int nItem = m_symbols.GetCurSel();
    CString text;
    if (nItem >= 0)
        m_symbols.GetText(nItem, text);
    if (!text.IsEmpty())
        InsertEditString(text, false);
}

CString CDlgExpBuilder::BuildApiCall(const CString& strName, const CStringArray& args, const CString& strPrefix,
                                     const CString& strSuffix, bool bQuote)
{
    const char* const delimiters = "(,)";
    const int nCut = strName.FindOneOf(delimiters);
    CString call = (nCut >= 0 ? strName.Left(nCut) : strName) + "(";
    const CString rest = nCut >= 0 ? strName.Mid(nCut + 1) : CString();
    CStringArray parameters;
    int nFrom = 0;
    for (int i = 0; i <= rest.GetLength(); ++i) {
        if (i == rest.GetLength() || std::strchr(delimiters, rest[i]) != nullptr) {
            CString piece = rest.Mid(nFrom, i - nFrom);
            piece.Trim();
            if (!piece.IsEmpty())
                parameters.Add(piece);
            nFrom = i + 1;
        }
    }
    for (INT_PTR i = 0; i < parameters.GetSize(); ++i) {
        const CString& piece = parameters[i];
        const int nOpen = piece.Find('{');
        CString argument;
        if (nOpen >= 0 && piece.Find('}') > nOpen) {
            // "{1}" is the selected object, "{2}" the selected attribute or participant.
            const int nArg = nOpen + 1 < piece.GetLength() && std::isdigit(static_cast<unsigned char>(piece[nOpen + 1]))
                                 ? piece[nOpen + 1] - '0'
                                 : 0;
            if (nArg >= 1 && nArg <= args.GetSize())
                argument = args[nArg - 1];
            if (bQuote)
                argument = "\"" + argument + "\"";
        } else {
            argument = "<<" + piece + ">>";
        }
        call += (i > 0 ? ", " : "") + argument;
    }
    return strPrefix + call + ")" + strSuffix;
}

CString CDlgExpBuilder::MapCall(const CString& strMapName)
{
    // A submap operation on placeholders, translated as an activity.
    COperationSubMap operation;
    operation.m_bAutoUpgrade = true;
    operation.m_nExecutionOrder = 1;
    operation.m_nDisplayOrder = 1;
    operation.m_strBusObjVersion = LoadResString(IDS_EB_BOVERSION);
    operation.m_strSubMapName = strMapName;
    COperationBase::BOAttrPath source;
    source.m_strPath = LoadResString(IDS_EB_SOURCEPATH);
    source.m_strAttrType = LoadResString(IDS_EB_SOURCETYPE);
    source.m_bBusObj = true;
    operation.m_sources.Add(source);
    operation.m_destination.m_strPath = LoadResString(IDS_EB_DESTPATH);
    operation.m_destination.m_strAttrType = LoadResString(IDS_EB_DESTTYPE);
    operation.m_destination.m_bBusObj = true;
    CString code;
    CString java;
    if (!CMapOpUtils::SerializeMapOperationCode(&operation, code) || !ServerTranslateToJava(code, java))
        return CString();
    return java;
}

void CDlgExpBuilder::OnInsertApi()
{
    const HTREEITEM hItem = m_tree.GetSelectedItem();
    const int nKind = GetItemKind(hItem);
    const int nApi = m_apis.GetCurSel();
    if (nKind == 0 || nApi < 0)
        return;
    CStringArray args;
    args.Add(m_tree.GetItemText(hItem));
    CString symbol;
    if (m_symbols.GetCurSel() >= 0)
        m_symbols.GetText(m_symbols.GetCurSel(), symbol);
    args.Add(symbol);
    switch (nKind) {
    case KIND_RELATIONSHIP_CATEGORY:
    case KIND_STRING_CATEGORY:
    case KIND_ZUV_CATEGORY:
    case KIND_BUSOBJ:
    case KIND_RELATIONSHIP: {
        CString name;
        m_apis.GetText(nApi, name);
        InsertEditString(BuildApiCall(name, args, CString(), CString(), true), false);
        break;
    }
    case KIND_MAP: {
        const CString java = MapCall(args[0]);
        if (!java.IsEmpty())
            InsertEditString(java, false);
        break;
    }
    default: break;
    }
}

void CDlgExpBuilder::OnClear()
{
    m_code.SetWindowText("");
}

void CDlgExpBuilder::OnOK()
{
    m_code.GetWindowText(m_strResult);
    EndDialog(IDOK);
}

} // namespace blockwright
