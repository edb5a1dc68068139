/*
 * Lets the user put together a code expression from a tree of categories, a list of members and a
 * list of API functions. Selecting a tree item refills both lists, the functions coming from the
 * matching section of a text file that stays open as long as the dialog object lives. Inserting an
 * API combines the selected function, tree item and member into a call, or has a map call
 * generated by the server. OnOK hands back the finished text in m_strResult.
 */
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
// The read buffer is one byte larger, for the terminator. fgets splits a longer line, and the
// remainder is then handled as a line of its own.
constexpr int LINE_LENGTH = 511;

constexpr CExprBuilderDialog::Controls EXPBUILDER_CONTROLS = {
    IDC_EB_TREE,        IDC_EB_SYMBOLLIST, IDC_EB_APILIST, IDC_EB_CODE,
    IDC_EB_SYMBOLTITLE, IDC_EB_APITITLE,   IDC_EB_APIDESC, IDC_EB_PLUS,
};

CString TrimRight(const char* pszLine)
{
    CString line(pszLine);
    // Takes off the line end that fgets keeps; with it a section heading would never equal its
    // caption.
    line.TrimRight();
    return line;
}

} // namespace

BEGIN_MESSAGE_MAP(CDlgExpBuilder, CExprBuilderDialog)
    ON_NOTIFY(TVN_ITEMEXPANDED, IDC_EB_TREE, OnItemExpanded)
    ON_NOTIFY(TVN_SELCHANGED, IDC_EB_TREE, OnSelChanged)
    ON_LBN_SELCHANGE(IDC_EB_APILIST, OnFunctionChanged)
    ON_CONTROL_RANGE(BN_CLICKED, IDC_EB_PLUS, IDC_EB_NOT, OnOperator)
    ON_BN_CLICKED(IDC_EB_INSERTTREESYMBOL, OnInsertItem)
    ON_BN_CLICKED(IDC_EB_INSERTSYMBOL, OnInsertMember)
    ON_BN_CLICKED(IDC_EB_INSERTAPI, OnInsertApi)
    ON_BN_CLICKED(IDC_EB_CLEAR, OnClear)
END_MESSAGE_MAP()

CDlgExpBuilder::CDlgExpBuilder(CWnd* pParent) : CExprBuilderDialog(IDD_AE_EXPBUILDER, pParent, EXPBUILDER_CONTROLS)
{
    // The order is fixed, as other methods use these captions by index. They serve both as tree
    // labels and as the section names looked up in the API file, so a heading there must match the
    // loaded string exactly.
    const UINT captions[] = {IDS_EB_BUSINESSOBJECT, IDS_EB_MAP,         IDS_EB_NATIVEMAP, IDS_EB_RELATIONSHIP,
                             IDS_EB_STRING,         IDS_EB_EXECCONTEXT, IDS_EB_ZUV};
    for (int i = 0; i < 7; ++i)
        m_captions[i] = LoadResString(captions[i]);
    {
        const CEditorResourceScope resources;
        m_images.Create(IDB_AE_EXPBUILDER, 16, 0, RGB(0, 255, 0));
    }
    CString path;
    // The handle stays null when the file is not found or cannot be opened. OnInitDialog then
    // shows a message and cancels.
    if (FindDataFile("api.txt", path))
        m_pApiFile = std::fopen(path.GetString(), "r");
}

CDlgExpBuilder::~CDlgExpBuilder()
{
    // The test is needed because fclose must not be given a null pointer.
    if (m_pApiFile != nullptr)
        std::fclose(m_pApiFile);
}

INT_PTR CDlgExpBuilder::DoModal()
{
    // Spans the whole modal run, so resources loaded by handlers while the dialog is up fall
    // within it too.
    const CEditorResourceScope resources;
    return CDialog::DoModal();
}

void CDlgExpBuilder::DoDataExchange(CDataExchange* pDX)
{
    CExprBuilderDialog::DoDataExchange(pDX);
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
    m_hBusObj = AddTreeItem(TVI_ROOT, m_captions[0], KIND_BUSOBJ_CATEGORY, nullptr, IMAGE_CATEGORY);
    m_hMap = AddTreeItem(TVI_ROOT, m_captions[1], KIND_MAP_CATEGORY, nullptr, IMAGE_CATEGORY);
    m_hNativeMap = AddTreeItem(m_hMap, m_captions[2], KIND_NATIVEMAP_CATEGORY, nullptr, IMAGE_CATEGORY);
    m_hRelationship = AddTreeItem(TVI_ROOT, m_captions[3], KIND_RELATIONSHIP_CATEGORY, nullptr, IMAGE_CATEGORY);
    m_hString = AddTreeItem(TVI_ROOT, m_captions[4], KIND_STRING_CATEGORY, nullptr, IMAGE_CATEGORY);
    m_hContext = AddTreeItem(TVI_ROOT, m_captions[5], KIND_CONTEXT_CATEGORY, nullptr, IMAGE_CATEGORY);
    AddTreeItem(TVI_ROOT, m_captions[6], KIND_ZUV_CATEGORY, nullptr, IMAGE_CATEGORY);
    // These three get their children from the server. The mark records that this has not happened
    // yet, and FillCategory takes it off.
    for (HTREEITEM hCategory : {m_hBusObj, m_hNativeMap, m_hRelationship})
        AddUnreadMark(hCategory);
    // Selecting the item raises TVN_SELCHANGED, so OnSelChanged fills the lists for the first
    // time. It has to come after the categories are in place.
    m_tree.SelectItem(m_hBusObj);
    return TRUE;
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
    // Categories without a handle in the switch are searched for among the root items. The search
    // does not go into children, so a nested category needs its own case above.
    for (HTREEITEM h = m_tree.GetRootItem(); h != nullptr; h = m_tree.GetNextSiblingItem(h)) {
        if (GetItemKind(h) == nKind)
            return h;
    }
    return nullptr;
}

void CDlgExpBuilder::FillCategory(HTREEITEM hItem)
{
    if (hItem != m_hBusObj && hItem != m_hNativeMap && hItem != m_hRelationship)
        return;
    // Taking the mark off comes before the server is asked, so a category is not filled a second
    // time with duplicate children.
    if (!TakeUnreadMark(hItem))
        return;
    CStringArray names;
    if (hItem == m_hBusObj) {
        if (!ServerListBONames(names))
            return;
        for (INT_PTR i = 0; i < names.GetSize(); ++i) {
            srvlink2::CRZBusObjDef* pDef = nullptr;
            // A name whose definition cannot be fetched gets no item. The definition is attached
            // to the item because OnSelChanged reads the attributes from it.
            if (ServerGetBO(names[i], pDef) && pDef != nullptr)
                AddTreeItem(hItem, pDef->m_strName, KIND_BUSOBJ, pDef, IMAGE_BUSOBJ);
        }
        m_tree.SortChildren(hItem);
        m_tree.Expand(hItem, TVE_EXPAND);
    } else if (hItem == m_hNativeMap) {
        if (!ServerListMaps(names))
            return;
        // Maps carry no definition: the inserted call is built from the item's text alone.
        for (INT_PTR i = 0; i < names.GetSize(); ++i)
            AddTreeItem(hItem, names[i], KIND_MAP, nullptr, IMAGE_MAP);
    } else {
        if (!ServerListRelationships(names))
            return;
        for (INT_PTR i = 0; i < names.GetSize(); ++i) {
            srvlink2::CRZRelationDef* pDef = nullptr;
            if (ServerGetRelationshipDef(names[i], pDef) && pDef != nullptr)
                AddTreeItem(hItem, names[i], KIND_RELATIONSHIP, pDef, IMAGE_RELATIONSHIP);
        }
    }
}

void CDlgExpBuilder::OnSelChanged(NMHDR* pNMHDR, LRESULT* pResult)
{
    *pResult = 0;
    const HTREEITEM hItem = reinterpret_cast<NMTREEVIEW*>(pNMHDR)->itemNew.hItem;
    // Cleared before the switch, so that a kind which sets no members or captions does not keep
    // those of the previous selection.
    ClearCaptions();
    m_members.ResetContent();
    const int nKind = GetItemKind(hItem);
    if (nKind == 0) {
        m_functions.ResetContent();
        m_apiLines.RemoveAll();
        return;
    }
    switch (nKind) {
    case KIND_BUSOBJ_CATEGORY:
    case KIND_BUSOBJ:
        // The category itself was added with a null object, so the cast fails for it and the
        // member list stays empty, while the API list is still filled.
        if (auto* pDef = dynamic_cast<srvlink2::CRZBusObjDef*>(GetItemObject(hItem))) {
            if (srvlink2::CBODefAttrArray* pAttrs = pDef->GetAttrs(0)) {
                for (INT_PTR i = 0; i < pAttrs->GetSize(); ++i)
                    m_members.AddString(pAttrs->GetAt(i)->m_strName);
            }
            if (m_members.GetCount() > 0)
                m_members.SetCurSel(0);
        }
        FillAPIList(m_captions[0]);
        ShowCaption(IDC_EB_SYMBOLTITLE, LoadResString(IDS_EB_ATTRIBUTES));
        ShowCaption(IDC_EB_APITITLE, LoadResString(IDS_EB_BOAPIS));
        break;
    case KIND_MAP_CATEGORY:
    case KIND_NATIVEMAP_CATEGORY:
    case KIND_MAP:
        // The map category, the native maps and single maps share one API section, that of the
        // second caption.
        FillAPIList(m_captions[1]);
        ShowCaption(IDC_EB_APITITLE, LoadResString(IDS_EB_MAPAPIS));
        break;
    case KIND_RELATIONSHIP_CATEGORY:
    case KIND_RELATIONSHIP:
        if (auto* pDef = dynamic_cast<srvlink2::CRZRelationDef*>(GetItemObject(hItem))) {
            const CMapStringToPtr& roles = pDef->getRoles(0);
            POSITION pos = roles.GetStartPosition();
            while (pos != nullptr) {
                CString role;
                void* pRole = nullptr;
                roles.GetNextAssoc(pos, role, pRole);
                m_members.AddString(role);
            }
        }
        FillAPIList(m_captions[3]);
        ShowCaption(IDC_EB_SYMBOLTITLE, LoadResString(IDS_EB_PARTICIPANTS));
        ShowCaption(IDC_EB_APITITLE, LoadResString(IDS_EB_RELAPIS));
        break;
    case KIND_STRING_CATEGORY:
        FillAPIList(m_captions[4]);
        ShowCaption(IDC_EB_APITITLE, LoadResString(IDS_EB_STRINGAPIS));
        break;
    case KIND_CONTEXT_CATEGORY:
        m_members.AddString(LoadResString(IDS_EB_GENERICBO));
        m_members.AddString(LoadResString(IDS_EB_INITIATOR));
        FillAPIList(m_captions[5]);
        ShowCaption(IDC_EB_SYMBOLTITLE, LoadResString(IDS_EB_BUILTINVARS));
        break;
    case KIND_ZUV_CATEGORY:
        FillAPIList(m_captions[6]);
        ShowCaption(IDC_EB_APITITLE, LoadResString(IDS_EB_ZUVAPIS));
        break;
    default: break;
    }
}

CString CDlgExpBuilder::ApiDisplayName(const CString& strSignature)
{
    const int nSpace = strSignature.Find(' ');
    const int nParen = strSignature.Find('(');
    // A space before the parenthesis separates a return type: "void copy(x)" becomes "copy(x)". In
    // "copy(a, b)" the space comes after the parenthesis, so the text is kept whole.
    if (nSpace >= 0 && (nParen < 0 || nSpace < nParen))
        return strSignature.Mid(nSpace + 1);
    return strSignature;
}

CString CDlgExpBuilder::ApiStoredLine(const CString& strLine)
{
    const int nSpace = strLine.Find(' ');
    const int nDot = strLine.Find('.');
    const int nParen = strLine.Find('(');
    // Drops a qualifier between the type and the function name: "void Obj.copy(x)=text" is stored
    // as "void copy(x)=text". Space, dot and parenthesis must come in that order, otherwise the
    // line is kept unchanged.
    if (nSpace >= 0 && nDot > nSpace && nParen > nDot)
        return strLine.Left(nSpace + 1) + strLine.Mid(nDot + 1);
    return strLine;
}

void CDlgExpBuilder::FillAPIList(const CString& strCategory)
{
    if (m_functions.GetSafeHwnd() != nullptr)
        m_functions.ResetContent();
    m_apiLines.RemoveAll();
    if (m_pApiFile == nullptr)
        return;
    // The file stays open between calls, and the previous one may have stopped midway, so reading
    // has to restart at the top.
    std::rewind(m_pApiFile);
    char buffer[LINE_LENGTH + 1];
    bool bInSection = false;
    while (std::fgets(buffer, sizeof(buffer), m_pApiFile) != nullptr) {
        const CString line = TrimRight(buffer);
        // For "[String]", 8 characters long, the 6 characters from position 1 are compared. The
        // next heading after the wanted section ends the search, so a second section of the same
        // name is not read.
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
        // Blank lines and others without an equals sign are skipped.
        if (nEqual < 0)
            continue;
        m_apiLines.Add(ApiStoredLine(line));
        if (m_functions.GetSafeHwnd() != nullptr) {
            const int nItem = m_functions.AddString(ApiDisplayName(line.Left(nEqual)));
            // Each row remembers the index of its stored line, so the two stay linked even if the
            // list box orders its rows differently.
            m_functions.SetItemData(nItem, static_cast<DWORD_PTR>(m_apiLines.GetSize() - 1));
        }
    }
}

// Fills the parameters of a signature. With the arguments Order and Id and quoting on, "copy({1},
// {2}, n)" becomes copy("Order", "Id", <<n>>): numbered braces are replaced, and other parameters
// are marked for the user to complete.
CString CDlgExpBuilder::BuildApiCall(const CString& strName, const CStringArray& args, const CString& strPrefix,
                                     const CString& strSuffix, bool bQuote)
{
    const char* const delimiters = "(,)";
    const int nCut = strName.FindOneOf(delimiters);
    CString call = (nCut >= 0 ? strName.Left(nCut) : strName) + "(";
    const CString rest = nCut >= 0 ? strName.Mid(nCut + 1) : CString();
    CStringArray parameters;
    int nFrom = 0;
    // The loop runs one step past the last character to close a final piece that no delimiter
    // follows. The length test must come first, as it keeps that step from reading beyond the
    // text.
    for (int i = 0; i <= rest.GetLength(); ++i) {
        if (i == rest.GetLength() || std::strchr(delimiters, rest[i]) != nullptr) {
            CString piece = rest.Mid(nFrom, i - nFrom);
            piece.Trim();
            // Empty pieces are dropped, so "f()" has no parameters and the text after the closing
            // parenthesis adds none if it is blank.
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
            // Only one digit is read, so "{12}" counts as 1. A number without an argument, or
            // braces without a digit, leaves the argument empty, which comes out as two quotes
            // when quoting is on.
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
    // The operation is first serialized to code and then translated to Java by the server. If
    // either step fails the result is empty, and OnInsertApi inserts nothing.
    if (!CMapOpUtils::SerializeMapOperationCode(&operation, code) || !ServerTranslateToJava(code, java))
        return CString();
    return java;
}

void CDlgExpBuilder::OnInsertApi()
{
    const HTREEITEM hItem = m_tree.GetSelectedItem();
    const int nKind = GetItemKind(hItem);
    const int nApi = m_functions.GetCurSel();
    // A function must be selected even for a map, although its call is built from the map name and
    // not from that row.
    if (nKind == 0 || nApi < 0)
        return;
    CStringArray args;
    args.Add(m_tree.GetItemText(hItem));
    CString symbol;
    if (m_members.GetCurSel() >= 0)
        m_members.GetText(m_members.GetCurSel(), symbol);
    // Added even when no member is selected, so position 2 always exists and "{2}" turns into an
    // empty argument.
    args.Add(symbol);
    switch (nKind) {
    case KIND_RELATIONSHIP_CATEGORY:
    case KIND_STRING_CATEGORY:
    case KIND_ZUV_CATEGORY:
    case KIND_BUSOBJ:
    case KIND_RELATIONSHIP: {
        CString name;
        m_functions.GetText(nApi, name);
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

void CDlgExpBuilder::OnOK()
{
    // The text is copied out before the dialog ends, because the control no longer exists when
    // DoModal returns to the caller.
    m_expression.GetWindowText(m_strResult);
    EndDialog(IDOK);
}

} // namespace blockwright
