// The Properties pane's sheet: set-up, the rows of each kind of thing, and
// editing in place.
#include <blockwright/cpropertieswnd.h>

#include <blockwright/aemessages.h>
#include <blockwright/blockwright.h>
#include <blockwright/cactivitydoc.h>
#include <blockwright/cactivityframe.h>
#include <blockwright/cbitmapbtnedit.h>
#include <blockwright/cblockres.h>
#include <blockwright/cfuncblocks.h>
#include <blockwright/cknowntypes.h>
#include <blockwright/cobjfunc.h>
#include <blockwright/cobjlink.h>
#include <blockwright/cobjport.h>
#include <blockwright/cobjvalue.h>
#include <blockwright/csessionprofile.h>
#include <blockwright/editorresources.h>
#include <blockwright/libraryiteminfo.h>
#include <blockwright/objecttypes.h>

#include <win/codepage.h>

#include <QAbstractScrollArea>

#include "../../res/blockwrightres.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace blockwright {

namespace {

// The prompt of a command's string: its first line.
CString CommandPrompt(UINT nId)
{
    CString text = LoadResString(nId);
    const int nBreak = text.Find('\n');
    // A command's string holds the prompt, a line break and then the tip: "Save the file\nSave"
    // gives "Save the file". A string without a break is returned whole.
    return nBreak >= 0 ? text.Left(nBreak) : text;
}

// Looks up the translation of a parameter name for this block and falls back to the raw name when
// the lookup gives an empty text, so that no row is left blank for lack of a translation.
CString ParamDisplayName(const CString& strBlockPath, const CString& strParam)
{
    const CString translated = CBlockRes::GetInstance()->GetParamTranslation(strBlockPath, strParam);
    return translated.IsEmpty() ? strParam : translated;
}

CString ConstantValue(CObjConstant* pConstant)
{
    // GetValueAt is reached only when GetValue is not null; a constant without a value gives an
    // empty text. OnEndEditing makes the same test before it stores a value.
    return pConstant->GetValue() != nullptr ? pConstant->GetValueAt(0) : CString();
}

} // namespace

IMPLEMENT_DYNAMIC(CPropertiesGrid, ZTGrid)

BEGIN_MESSAGE_MAP(CPropertiesGrid, ZTGrid)
    ON_WM_SIZE()
    ON_MESSAGE(WM_AE_LIBSELCHANGED, ShowLibraryItem)
    ON_MESSAGE(WM_AE_CONTENTSELCHANGED, ShowLibraryItem)
END_MESSAGE_MAP()

CPropertiesGrid::CPropertiesGrid() = default;

CPropertiesGrid::~CPropertiesGrid() = default;

// ---------------------------------------------------------------------------
// Set-up and layout

void CPropertiesGrid::OnGridInitialUpdate()
{
    ZTGrid::OnGridInitialUpdate();
    const CEditorResourceScope resources;
    ChangeStandardStyle(CGridStyle().SetInterior(WHITE).SetVerticalAlignment(DT_VCENTER));
    // The sheet's font, when the system knows the face (not on a Japanese system).
    if (GetACP() != 932) {
        const CString face = LoadResString(IDS_AE_GRIDFONT_FACE);
        const int nSize = std::atoi(LoadResString(IDS_AE_GRIDFONT_SIZE).GetString());
        std::vector<CString> faces = GetFontFaceNames();
        // binary_search needs the list sorted by the very order it compares with, so both use
        // strcmp. The match is case-sensitive, and a face that is not found leaves the standard
        // font as it was.
        std::sort(faces.begin(), faces.end(),
                  [](const CString& a, const CString& b) { return std::strcmp(a.GetString(), b.GetString()) < 0; });
        if (std::binary_search(faces.begin(), faces.end(), face, [](const CString& a, const CString& b) {
                return std::strcmp(a.GetString(), b.GetString()) < 0;
            }))
            ChangeStandardStyle(CGridStyle().SetFont(CGridFont().SetFaceName(face).SetSize(nSize)));
    }
    // Row 0 and column 0 are the grid's headers. With them hidden, the visible cells count from 1,
    // as in the Show methods.
    HideRows(0, 0);
    HideCols(0, 0);
    SetDefaultRowHeight(20);
    // These attributes must be known before cells carry them. The first two hold the kind and id
    // of the object behind a cell, which OnEndEditing reads back; the third holds the tip text.
    AddUserAttribute(UA_GRIDTYPE, LoadResString(IDS_UA_GRIDTYPE));
    AddUserAttribute(UA_GRIDKEY, LoadResString(IDS_UA_GRIDKEY));
    AddUserAttribute(GRID_IDS_UA_TOOLTIPTEXT, "Tooltip-Text");
    ModifyStyleEx(WS_EX_CLIENTEDGE, 0);
    // Cells name their control by id, so these must be registered before a sheet uses them:
    // IDS_OPEN_CTRL for the group headings, IDS_INDENT_CTRL for the parameter rows under them.
    RegisterControl(IDS_OPEN_CTRL, new CBitmapBtnEdit(this, IDS_OPEN_CTRL, false, 0));
    RegisterControl(IDS_CLOSE_CTRL, new CBitmapBtnEdit(this, IDS_CLOSE_CTRL, false, 0));
    RegisterControl(IDS_INDENT_CTRL, new CIndentEdit(this, IDS_INDENT_CTRL, 10));
    EnableCellTips(TRUE);
    // The sheet is rebuilt whole on every display; nothing to undo.
    EnableUndo(FALSE);
    // Set only after the styles, attributes and controls above are in place; until then FitColumns
    // and ShowActivity do nothing.
    m_bInitialized = true;
    ClearGrid();
}

void CPropertiesGrid::ClearGrid()
{
    SetRowCount(0);
    SetColCount(0);
}

void CPropertiesGrid::FitColumns()
{
    // A cleared grid has no columns, so widths are given only to a sheet begun by StartSheet, with
    // its two columns.
    if (!m_bInitialized || GetColCount() != 2)
        return;
    // The area the cells are drawn in: the table's viewport.
    int nGridWidth = static_cast<int>(GetGridRect().Width());
    if (auto* pTable = qobject_cast<QAbstractScrollArea*>(GetGridWidget()))
        nGridWidth = pTable->viewport()->width();
    // One pixel is kept back and fractions are cut off, so the columns do not add up to more than
    // the viewport: 206 gives 205, then 61 and 143. max keeps a width of zero from becoming -1.
    const int nWidth = std::max(0, nGridWidth - 1);
    SetColWidth(1, 1, static_cast<int>(0.3 * nWidth));
    SetColWidth(2, 2, static_cast<int>(0.7 * nWidth));
}

void CPropertiesGrid::OnSize(UINT nType, int cx, int cy)
{
    ZTGrid::OnSize(nType, cx, cy);
    if (GetSafeHwnd() != nullptr && m_bInitialized)
        FitColumns();
}

void CPropertiesGrid::StartSheet(ROWCOL nRows)
{
    // Rows go with every cell of the display before; the columns keep their widths.
    SetRowCount(0);
    SetColCount(2);
    SetRowCount(nRows);
}

// ---------------------------------------------------------------------------
// Cells

void CPropertiesGrid::SetCell(ROWCOL nRow, ROWCOL nCol, WORD nControl, COLORREF crInterior, Emphasis emphasis,
                              const CString& strValue, int nObjType, const CString& strKey)
{
    // The style starts empty, so whatever is not set below, such as the font for
    // Emphasis::Unchanged, is left to the standard style.
    CGridStyle style;
    style.SetControl(nControl).SetInterior(crInterior).SetValue(strValue).SetUserAttribute(UA_GRIDTYPE, long{nObjType});
    if (!strValue.IsEmpty())
        style.SetUserAttribute(GRID_IDS_UA_TOOLTIPTEXT, strValue);
    // Kind 0 marks a cell with no object behind it. OnStartEditing refuses such a cell, so it
    // needs no key.
    if (nObjType != 0)
        style.SetUserAttribute(UA_GRIDKEY, strKey);
    if (emphasis != Emphasis::Unchanged)
        style.SetFont(CGridFont().SetItalic(emphasis == Emphasis::On));
    SetStyleRange(CGridRange(nRow, nCol), style);
}

void CPropertiesGrid::SetLabel(ROWCOL nRow, UINT nTextId)
{
    SetCell(nRow, 1, GRID_IDS_CTRL_STATIC, WHITE, Emphasis::On, LoadResString(nTextId));
}

void CPropertiesGrid::SetTitle(WORD nControl, Emphasis emphasis, const CString& strValue, int nObjType,
                               const CString& strKey)
{
    SetCell(1, 1, nControl, WHITE, emphasis, strValue, nObjType, strKey);
    // The title spans both columns of row 1, so its control, kind and key all sit in column 1, and
    // that is the cell an edit reports.
    SetCoveredCellsRowCol(1, 1, 1, 2);
}

void CPropertiesGrid::SetGreyValue(ROWCOL nRow, const CString& strValue, Emphasis emphasis)
{
    SetCell(nRow, 2, GRID_IDS_CTRL_STATIC, GREY, emphasis, strValue);
}

void CPropertiesGrid::SetTypeChoiceCell(ROWCOL nRow, ROWCOL nCol, const CString& strType, const CString& strChoices,
                                        int nObjType, const CString& strKey)
{
    // The cell holds the type, which the list shows by its display name: an
    // edit that changes nothing stores the same type again.
    CKnownTypes* pTypes = GetSessionProfile() != nullptr ? GetSessionProfile()->GetKnownTypes() : nullptr;
    const CString shown = pTypes != nullptr ? pTypes->GetDisplayName(strType) : strType;
    CString choices = strChoices;
    // A break at the end would stand for one more, empty entry, so trailing ones are cut:
    // "A\nB\n\n" becomes "A\nB". The length test ends the loop on a text made of breaks only.
    while (!choices.IsEmpty() && choices[choices.GetLength() - 1] == '\n')
        choices = choices.Left(choices.GetLength() - 1);
    CGridStyle style;
    // The cell carries its kind and key just as an editable cell from SetCell does, so
    // OnEndEditing can find the object whose type was picked.
    style.SetControl(GRID_IDS_CTRL_CBS_KEYED)
        .SetInterior(WHITE)
        .SetChoiceList(choices)
        .SetValue(strType)
        .SetUserAttribute(GRID_IDS_UA_TOOLTIPTEXT, shown)
        .SetUserAttribute(UA_GRIDTYPE, long{nObjType})
        .SetUserAttribute(UA_GRIDKEY, strKey);
    SetStyleRange(CGridRange(nRow, nCol), style);
}

void CPropertiesGrid::ShowTypeChoice(ROWCOL nRow, ROWCOL nCol, const CString& strType, int nObjType,
                                     const CString& strKey)
{
    // Passes an empty type list, as a constant has no parameter definition to narrow the choices;
    // ShowFuncCall and ShowParam pass the definition's types instead.
    ShowTypeChoiceFrom(nRow, nCol, CString(), strType, nObjType, strKey);
}

void CPropertiesGrid::ShowTypeChoiceFrom(ROWCOL nRow, ROWCOL nCol, const CString& strTypes, const CString& strType,
                                         int nObjType, const CString& strKey)
{
    CString choices;
    if (CSessionProfile* pProfile = GetSessionProfile())
        pProfile->GetKnownTypes()->FormatTypeTable(strTypes, choices);
    SetTypeChoiceCell(nRow, nCol, strType, choices, nObjType, strKey);
}

CString CPropertiesGrid::TypeListDisplay(const CString& strTypes) const
{
    CString text;
    if (CSessionProfile* pProfile = GetSessionProfile())
        pProfile->GetKnownTypes()->GetTypeListDisplay(strTypes, text);
    return text;
}

// ---------------------------------------------------------------------------
// Rows

bool CPropertiesGrid::ShowActivity(const CString& strLabel, const CString& strDescription)
{
    // The other Show methods do not test m_bInitialized themselves, so they must be called after
    // OnGridInitialUpdate.
    if (!m_bInitialized)
        return false;
    StartSheet(2);
    SetLabel(1, IDS_AE_PROP_LABEL);
    SetCell(1, 2, GRID_IDS_CTRL_STATIC, WHITE, Emphasis::Unchanged, strLabel);
    SetLabel(2, IDS_AE_PROP_DESCRIPTION);
    SetCell(2, 2, GRID_IDS_CTRL_STATIC, WHITE, Emphasis::Unchanged, strDescription);
    FitColumns();
    return true;
}

bool CPropertiesGrid::ShowConstant(CObjConstant* pConstant)
{
    if (pConstant == nullptr)
        return false;
    StartSheet(3);
    SetTitle(GRID_IDS_CTRL_STATIC, Emphasis::On, LoadResString(IDS_AE_PROP_CONSTANT));
    SetLabel(2, IDS_AE_PROP_TYPE);
    // Rows 2 and 3 carry the same kind and id, so OnEndEditing tells the type from the value by
    // row number alone. Moving either row means changing the numbers there too.
    ShowTypeChoice(2, 2, pConstant->GetType(), OBJ_CONSTANT, pConstant->GetId());
    SetLabel(3, IDS_AE_PROP_VALUE);
    SetCell(3, 2, GRID_IDS_CTRL_EDIT, WHITE, Emphasis::Unchanged, ConstantValue(pConstant), OBJ_CONSTANT,
            pConstant->GetId());
    FitColumns();
    return true;
}

bool CPropertiesGrid::ShowNote(CObjSticky* pNote)
{
    if (pNote == nullptr)
        return false;
    StartSheet(2);
    SetTitle(GRID_IDS_CTRL_STATIC, Emphasis::On, pNote->GetKindText());
    SetLabel(2, IDS_AE_PROP_VALUE);
    SetCell(2, 2, GRID_IDS_CTRL_EDIT, WHITE, Emphasis::Unchanged, pNote->GetContent(), OBJ_STICKY, pNote->GetId());
    FitColumns();
    return true;
}

bool CPropertiesGrid::ShowFuncCall(CObjFunc* pCall)
{
    CSessionProfile* pProfile = GetSessionProfile();
    // One null result covers a missing call, a missing profile and a path that gives no block. It
    // is tested before StartSheet, so a failed call leaves the previous display as it was.
    CFuncBlock* pBlock = pCall != nullptr && pProfile != nullptr ? pProfile->GetFuncBlock(pCall->GetPath()) : nullptr;
    if (pBlock == nullptr)
        return false;
    CFuncParams inputs;
    CFuncParams outputs;
    pBlock->GetInputParams(inputs);
    pBlock->GetOutputParams(outputs);
    const auto nInputs = static_cast<ROWCOL>(inputs.GetSize());
    const auto nOutputs = static_cast<ROWCOL>(outputs.GetSize());
    // Three fixed rows, then a heading and one row per parameter for each group that is not empty:
    // 2 inputs and 1 output give 3 + 3 + 2 = 8. The code below must fill exactly this many.
    StartSheet(3 + (nInputs > 0 ? nInputs + 1 : 0) + (nOutputs > 0 ? nOutputs + 1 : 0));
    SetTitle(GRID_IDS_CTRL_EDIT, Emphasis::Off, pCall->GetDisplayName(), OBJ_FUNC, pCall->GetId());
    SetLabel(2, IDS_AE_PROP_TYPE);
    SetGreyValue(2, pBlock->GetTranslatedName());
    SetLabel(3, IDS_AE_PROP_DESCRIPTION);
    SetGreyValue(3, pBlock->GetDescription(), Emphasis::Off);
    ROWCOL nRow = 4;
    if (nInputs > 0) {
        SetCell(nRow, 1, IDS_OPEN_CTRL, WHITE, Emphasis::On, LoadResString(IDS_AE_PROP_INPUTS));
        // nRow moves on only with the second cell, so both heading cells share a row. With 2
        // inputs the heading takes row 4, the inputs rows 5 and 6, and the outputs' heading row 7.
        SetCell(nRow++, 2, GRID_IDS_CTRL_STATIC, WHITE, Emphasis::Unchanged, CString());
        for (INT_PTR i = 0; i < inputs.GetSize(); ++i, ++nRow) {
            const CFuncParam* pDef = inputs[i];
            SetCell(nRow, 1, IDS_INDENT_CTRL, WHITE, Emphasis::Off,
                    ParamDisplayName(pBlock->GetName(), pDef->GetName()));
            SetGreyValue(nRow, TypeListDisplay(pDef->GetTypes()), Emphasis::Off);
        }
    }
    if (nOutputs > 0) {
        SetCell(nRow, 1, IDS_OPEN_CTRL, WHITE, Emphasis::On, LoadResString(IDS_AE_PROP_OUTPUTS));
        SetCell(nRow++, 2, GRID_IDS_CTRL_STATIC, WHITE, Emphasis::Unchanged, CString());
        for (INT_PTR i = 0; i < outputs.GetSize(); ++i, ++nRow) {
            const CFuncParam* pDef = outputs[i];
            SetCell(nRow, 1, IDS_INDENT_CTRL, WHITE, Emphasis::Off,
                    ParamDisplayName(pBlock->GetName(), pDef->GetName()));
            // An output the call does not hold shows its types, read-only.
            if (CObjParam* pParam = pCall->FindParam(pDef->GetName()))
                ShowTypeChoiceFrom(nRow, 2, pDef->GetTypes(), pParam->GetType(), OBJ_PARAM, pParam->GetId());
            else
                SetGreyValue(nRow, TypeListDisplay(pDef->GetTypes()), Emphasis::Off);
        }
    }
    FitColumns();
    return true;
}

bool CPropertiesGrid::ShowLink(CObjLink* pLink, CActivityObject* pStart, CActivityObject* pEnd)
{
    if (pLink == nullptr)
        return false;
    // Gives an empty text for null and for an object that is neither a parameter nor a port,
    // because dynamic_cast yields null in both cases.
    const auto endName = [](CActivityObject* pObject) {
        if (auto* pParam = dynamic_cast<CObjParam*>(pObject))
            return pParam->GetName();
        if (auto* pPort = dynamic_cast<CObjPort*>(pObject))
            return pPort->GetName();
        return CString();
    };
    CString from = endName(pStart);
    // endName gives nothing for a constant, so a link that starts at one shows the constant's
    // value instead of a name.
    if (auto* pConstant = dynamic_cast<CObjConstant*>(pStart))
        from = ConstantValue(pConstant);
    StartSheet(3);
    SetTitle(GRID_IDS_CTRL_STATIC, Emphasis::On, LoadResString(IDS_AE_PROP_LINK));
    SetLabel(2, IDS_AE_PROP_FROM);
    SetGreyValue(2, from);
    SetLabel(3, IDS_AE_PROP_TO);
    SetGreyValue(3, endName(pEnd));
    FitColumns();
    return true;
}

bool CPropertiesGrid::ShowParam(CObjParam* pParam, CObjFunc* pCall)
{
    CSessionProfile* pProfile = GetSessionProfile();
    CFuncBlock* pBlock = pCall != nullptr && pProfile != nullptr ? pProfile->GetFuncBlock(pCall->GetPath()) : nullptr;
    // The definition holds the role and the allowed types, while pParam holds the chosen type and
    // the id, so the two are matched by name. If the call, profile, block or parameter is missing,
    // pDef ends up null and the one test below covers them all.
    CFuncParam* pDef = pBlock != nullptr && pParam != nullptr ? pBlock->FindParam(pParam->GetName()) : nullptr;
    if (pDef == nullptr)
        return false;
    StartSheet(2);
    SetTitle(GRID_IDS_CTRL_STATIC, Emphasis::Off, pParam->GetName());
    SetLabel(2, IDS_AE_PROP_TYPE);
    if (pDef->GetRole() == ROLE_INPUT)
        SetGreyValue(2, TypeListDisplay(pDef->GetTypes()), Emphasis::Off);
    else
        ShowTypeChoiceFrom(2, 2, pDef->GetTypes(), pParam->GetType(), OBJ_PARAM, pParam->GetId());
    // The column widths stay those of the display before.
    return true;
}

bool CPropertiesGrid::ShowPort(CObjPort* pPort)
{
    if (pPort == nullptr)
        return false;
    // A port with an attribute type gets three rows, with attribute type and data type apart; one
    // without gets two, name and type.
    if (pPort->HasAttrType())
        return ShowBusObjVariable(pPort->GetName(), pPort->GetAttrType(), pPort->GetType());
    return ShowVariable(pPort->GetName(), pPort->GetType());
}

bool CPropertiesGrid::ShowFuncBlock(const CString& strPath)
{
    CSessionProfile* pProfile = GetSessionProfile();
    // Shows the block itself, found by its path, and not a call placed in an activity. No cell
    // below is passed an object's kind or id, unlike in ShowFuncCall.
    CFuncBlock* pBlock = pProfile != nullptr ? pProfile->GetFuncBlock(strPath) : nullptr;
    if (pBlock == nullptr)
        return false;
    CFuncParams inputs;
    CFuncParams outputs;
    pBlock->GetInputParams(inputs);
    pBlock->GetOutputParams(outputs);
    const auto nInputs = static_cast<ROWCOL>(inputs.GetSize());
    const auto nOutputs = static_cast<ROWCOL>(outputs.GetSize());
    StartSheet(3 + (nInputs > 0 ? nInputs + 1 : 0) + (nOutputs > 0 ? nOutputs + 1 : 0));
    SetTitle(GRID_IDS_CTRL_STATIC, Emphasis::On, pBlock->GetDisplayName());
    SetLabel(2, IDS_AE_PROP_TYPE);
    SetGreyValue(2, pBlock->GetTranslatedName());
    SetLabel(3, IDS_AE_PROP_DESCRIPTION);
    SetGreyValue(3, pBlock->GetDescription(), Emphasis::Off);
    ROWCOL nRow = 4;
    // Both groups go through one loop, with nRow running on from the first to the second. The row
    // count given to StartSheet leaves out empty groups, so the skip below must agree with it.
    for (const auto& [pParams, nHeading] : {std::pair<CFuncParams*, UINT>{&inputs, IDS_AE_PROP_INPUTS},
                                            std::pair<CFuncParams*, UINT>{&outputs, IDS_AE_PROP_OUTPUTS}}) {
        if (pParams->GetSize() == 0)
            continue;
        SetCell(nRow, 1, IDS_OPEN_CTRL, WHITE, Emphasis::On, LoadResString(nHeading));
        SetCell(nRow++, 2, GRID_IDS_CTRL_STATIC, WHITE, Emphasis::Unchanged, CString());
        for (INT_PTR i = 0; i < pParams->GetSize(); ++i, ++nRow) {
            const CFuncParam* pDef = (*pParams)[i];
            SetCell(nRow, 1, IDS_INDENT_CTRL, WHITE, Emphasis::Off,
                    ParamDisplayName(pBlock->GetName(), pDef->GetName()));
            SetGreyValue(nRow, TypeListDisplay(pDef->GetTypes()), Emphasis::Off);
        }
    }
    FitColumns();
    return true;
}

bool CPropertiesGrid::ShowCategory(const CString& strName, const CString& strType)
{
    StartSheet(2);
    SetTitle(GRID_IDS_CTRL_EDIT, Emphasis::Off, strName);
    SetLabel(2, IDS_AE_PROP_TYPE);
    SetGreyValue(2, strType);
    FitColumns();
    return true;
}

bool CPropertiesGrid::ShowFolder(const CString& strName, const CString& strDescription)
{
    StartSheet(2);
    SetTitle(GRID_IDS_CTRL_EDIT, Emphasis::Off, strName);
    SetLabel(2, IDS_AE_PROP_DESCRIPTION);
    SetGreyValue(2, strDescription);
    FitColumns();
    return true;
}

bool CPropertiesGrid::ShowVariable(const CString& strName, const CString& strType)
{
    StartSheet(2);
    SetLabel(1, IDS_AE_PROP_NAME);
    SetGreyValue(1, strName);
    SetLabel(2, IDS_AE_PROP_TYPE);
    SetGreyValue(2, strType);
    FitColumns();
    return true;
}

bool CPropertiesGrid::ShowBusObjVariable(const CString& strName, const CString& strAttrType, const CString& strDataType)
{
    StartSheet(3);
    SetLabel(1, IDS_AE_PROP_NAME);
    SetGreyValue(1, strName);
    SetLabel(2, IDS_AE_PROP_ATTRTYPE);
    // "(Verb)" is a marker in the data and is replaced by the resource text for display.
    // ShowLibraryVariable passes that resource text itself for VAR_VERB.
    SetGreyValue(2, strAttrType == "(Verb)" ? LoadResString(IDS_VERB_MARKER) : strAttrType);
    SetLabel(3, IDS_AE_PROP_DATATYPE);
    SetGreyValue(3, strDataType);
    FitColumns();
    return true;
}

bool CPropertiesGrid::ShowLibraryVariable(int nKind, int nSubKind, const CString&, const CString& strText1,
                                          const CString& strText2)
{
    if (strText1.IsEmpty() || strText2.IsEmpty())
        return false;
    if (nKind != GLOBALVAR_BUSOBJ)
        return ShowVariable(strText1, strText2);
    const CString attrType = nSubKind == VAR_VERB ? LoadResString(IDS_VERB_MARKER) : strText2;
    // VAR_BO_CARD_ONE gives "BusObj" and VAR_BO_CARD_N "BusObj[]"; every other sub-kind, VAR_VERB
    // among them, is shown as "String".
    const CString dataType = nSubKind == VAR_BO_CARD_ONE ? "BusObj" : nSubKind == VAR_BO_CARD_N ? "BusObj[]" : "String";
    return ShowBusObjVariable(strText1, attrType, dataType);
}

// Handles both selection messages of the message map. wParam is the address of the selected item,
// or 0 for no selection, which clears the sheet; the item must stay valid for the length of the
// call, and its address is not kept. The result is 0 for no selection and 1 otherwise, whether or
// not a Show method found something to display.
LRESULT CPropertiesGrid::ShowLibraryItem(WPARAM wParam, LPARAM)
{
    if (wParam == 0) {
        ClearGrid();
        return 0;
    }
    const auto* pItem = reinterpret_cast<const AE_LibItem*>(wParam);
    switch (pItem->nType) {
    case FUNC_BLOCK: ShowFuncBlock(pItem->strName); break;
    case FUNC_CATEGORY: ShowCategory(pItem->strLabel, pItem->strName); break;
    case SYSM_BLOCK: ShowFolder(pItem->strLabel, CommandPrompt(pItem->nSubCode)); break;
    case SYSM_CATEGORY: ShowFolder(pItem->strLabel, LoadResString(IDS_AE_SYSTEM_DESC)); break;
    case USERGROUP_BLOCK: {
        CString desc;
        if (GetSessionProfile() != nullptr && GetSessionProfile()->GetUserGroupDesc(pItem->strLabel, desc))
            ShowFolder(pItem->strLabel, desc);
        break;
    }
    case USERGROUP_CATEGORY: ShowFolder(pItem->strLabel, LoadResString(IDS_AE_MYCOLLECTION_DESC)); break;
    case GLOBALVAR_CATEGORY: ShowFolder(pItem->strLabel, LoadResString(IDS_AE_VARIABLES_DESC)); break;
    case GLOBALVAR_SIMPLE:
    case GLOBALVAR_BUSOBJ:
        ShowLibraryVariable(pItem->nType, pItem->nSubCode, pItem->strLabel, pItem->strName, pItem->strType);
        break;
    default: ClearGrid(); break;
    }
    return 1;
}

// ---------------------------------------------------------------------------
// Editing

CActivityDoc* CPropertiesGrid::GetActiveActivityDoc() const
{
    // The nearest window above the grid that is not a child window.
    CWnd* pWnd = GetParent();
    // Climbs the parent chain past every child window. If it runs out, or the window reached is
    // not a CActivityFrame, the cast gives null and so does this method; OnEndEditing then returns
    // FALSE.
    while (pWnd != nullptr && (pWnd->GetStyle() & WS_CHILD) != 0)
        pWnd = pWnd->GetParent();
    auto* pFrame = dynamic_cast<CActivityFrame*>(pWnd);
    return pFrame != nullptr ? pFrame->GetActivityDoc() : nullptr;
}

int CPropertiesGrid::GetCellObjType(ROWCOL nRow, ROWCOL nCol)
{
    CGridStyle style;
    GetStyleRowCol(nRow, nCol, style, FALSE);
    // A cell without the attribute gives an empty text, which atoi turns into 0, the same as a
    // cell with no object behind it.
    return std::atoi(style.GetUserAttribute(UA_GRIDTYPE).GetString());
}

CString CPropertiesGrid::GetCellKey(ROWCOL nRow, ROWCOL nCol)
{
    CGridStyle style;
    GetStyleRowCol(nRow, nCol, style, FALSE);
    return style.GetUserAttribute(UA_GRIDKEY);
}

BOOL CPropertiesGrid::OnStartEditing(ROWCOL nRow, ROWCOL nCol)
{
    // The kind, not the cell's control, decides whether editing may start: a GRID_IDS_CTRL_EDIT
    // cell of kind 0 is refused as well.
    return GetCellObjType(nRow, nCol) != 0;
}

// Stores a finished edit in the document. The cell supplies the kind and the id, FindObject turns
// the id into the object, and the kind picks the property to compare and set. The object is looked
// up afresh at each edit, so the sheet need not hold a pointer that could outlive it.
BOOL CPropertiesGrid::OnEndEditing(ROWCOL nRow, ROWCOL nCol)
{
    const int nKind = GetCellObjType(nRow, nCol);
    // A cell of kind 0 has nothing to store, and neither has a row beyond the end of the current
    // sheet; both let the edit end.
    if (nKind == 0 || nRow > GetRowCount())
        return TRUE;
    const CString key = GetCellKey(nRow, nCol);
    CActivityDoc* pDoc = GetActiveActivityDoc();
    if (key.IsEmpty() || pDoc == nullptr)
        return FALSE;
    CActivityObject* pObject = pDoc->FindObject(key);
    // The id may no longer lead to an object, as the sheet holds only a copy of it; the edit then
    // ends with nothing stored.
    if (pObject == nullptr)
        return TRUE;
    // The stored value: for a type list the type chosen, not its display name.
    const CString value = CGridCore::GetValueRowCol(nRow, nCol);
    bool bChanged = false;
    // Runs the setter only when the value differs, so leaving a cell without changing it does not
    // mark the document as modified.
    const auto change = [&](const CString& current, auto apply) {
        if (value != current) {
            apply();
            bChanged = true;
        }
    };
    if (nKind == OBJ_CONSTANT) {
        if (auto* pConstant = dynamic_cast<CObjConstant*>(pObject)) {
            if (nRow == 2)
                change(pConstant->GetType(), [&] { pConstant->SetType(value); });
            else if (nRow == 3 && pConstant->GetValue() != nullptr)
                change(pConstant->GetValueAt(0), [&] { pConstant->SetValueAt(value, 0); });
        }
    } else if (nKind == OBJ_FUNC) {
        if (auto* pCall = dynamic_cast<CObjFunc*>(pObject))
            change(pCall->GetDisplayName(), [&] { pCall->SetDisplayName(value); });
    } else if (nKind == OBJ_PARAM) {
        if (auto* pParam = dynamic_cast<CObjParam*>(pObject))
            change(pParam->GetType(), [&] { pParam->SetType(value); });
    } else if (nKind == OBJ_STICKY) {
        if (auto* pNote = dynamic_cast<CObjSticky*>(pObject))
            change(pNote->GetContent(), [&] { pNote->SetContent(value); });
    }
    if (bChanged) {
        pDoc->SetModifiedFlag(TRUE);
        SetStyleRange(CGridRange(nRow, nCol), CGridStyle().SetUserAttribute(GRID_IDS_UA_TOOLTIPTEXT, value));
    }
    return TRUE;
}

} // namespace blockwright
