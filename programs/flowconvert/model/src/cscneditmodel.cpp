// The converter's diagram model: settings, archive form, insertion rules,
// display settings, identifiers and the whole-diagram operations.
#include <flowconvertmodel/cscneditmodel.h>

#include "flowconvertmodel_p.h"
#include "flowconvertmodelres.h"

#include <flowconvertmodel/cztlinks.h>
#include <flowconvertmodel/cztsymbols.h>
#include <flowconvertmodel/iscndocument.h>

#include <afx/carchive.h>
#include <afx/msgbox.h>
#include <utils/afxmessageboxf.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <utility>
#include <vector>

namespace flowconvert {

IScnServerDiagram::~IScnServerDiagram() = default;
// An implementation that keeps this answer makes GenerateID look for clashes in the model alone
// and makes ExportToServerDiagram renumber nothing.
bool IScnServerDiagram::IsIDTaken(long nUID)
{
    (void)nUID;
    return false;
}
IScnDocument::~IScnDocument() = default;

IMPLEMENT_SERIAL(CScnEditModel, CODModel, 3 | VERSIONABLE_SCHEMA)

namespace {

// Every component below a container in order, groups entered where they stand.
void Walk(CODComponent* pContainer, const std::function<void(CODComponent*)>& fn)
{
    // The container itself is not passed to fn, so callers that care about it test it themselves.
    // fn sees a group before the group's members, and it cannot end the walk early: searches keep
    // their first hit in a variable.
    for (int i = 0; i < pContainer->GetChildCount(); ++i) {
        CODComponent* pComp = pContainer->GetChild(i);
        fn(pComp);
        if (pComp->IsGroup())
            Walk(pComp, fn);
    }
}

bool IsSymbolOrLink(CODComponent* pComp)
{
    // Both classes implement IZTComponent, so GetZTComponent is not null for a component that
    // passes this test. A null component gives false.
    return dynamic_cast<CZTSymbol*>(pComp) != nullptr || dynamic_cast<CZTLink*>(pComp) != nullptr;
}

bool OwnsSubdiagram(CODComponent* pComp)
{
    // Both classes derive from CZTSymbol, which is what makes the static_cast to CZTSymbol valid
    // after this test.
    return dynamic_cast<CZTSymSubdiagram*>(pComp) != nullptr || dynamic_cast<CZTSymIterator*>(pComp) != nullptr;
}

} // namespace

// Zero lies outside the range ClampFactor accepts, so both spacings start as kDefaultGridSpacing.
CScnEditModel::CScnEditModel() : m_fGridSpacingX(ClampFactor(0.0f)), m_fGridSpacingY(ClampFactor(0.0f)) {}

CScnEditModel::~CScnEditModel() = default;

IScnServerDiagram* CScnEditModel::GetServerDiagram() const
{
    return m_pDocument != nullptr ? m_pDocument->GetServerDiagram() : nullptr;
}

float CScnEditModel::ClampFactor(float f)
{
    // Written as a negated range so that NaN, which fails every comparison, also gets the default.
    // Values in range are then limited: 0.01 becomes 0.0625 and 50 becomes 6, while 0 or 200 gives
    // the default.
    if (!(f >= 0.0001f && f <= 100.0f))
        return kDefaultGridSpacing;
    return f < 0.0625f ? 0.0625f : f > 6.0f ? 6.0f : f;
}

void CScnEditModel::CheckPageSetup(UINT nMessage)
{
    const PageSetup setup = GetPageSetup();
    // One dimension of zero or less is enough to replace the whole setup, margins included. The
    // old setup was copied first because the message shows both sizes, the rejected one before the
    // new one.
    if (setup.paperWidth > 0 && setup.paperHeight > 0)
        return;
    const PageSetup fresh;
    SetPageSetup(fresh);
    AfxMessageBoxF(MB_OK, LoadModelString(nMessage).GetString(), static_cast<int>(setup.paperWidth),
                   static_cast<int>(setup.paperHeight), static_cast<int>(fresh.paperWidth),
                   static_cast<int>(fresh.paperHeight));
}

void CScnEditModel::Serialize(CArchive& ar)
{
    // The kit's Store and Load come here with the archive after the kit's
    // magic word; they catch what is thrown and leave a model that could not
    // be read empty.
    if (ar.IsStoring()) {
        // On storing, the page is put right before the kit's part is written; on loading, it can
        // be checked only after the kit's part has been read.
        CheckPageSetup(IDS_PAGE_RESET_STORE);
        CODModel::Serialize(ar);
        ar << static_cast<DWORD>(kSchema);
        // The load loop below names the same six flags in the same order, each as a DWORD. A flag
        // added or moved on one side alone shifts everything read after it.
        for (bool b : {m_bShowTypeName, m_bShowID, m_bShowLabel, m_bShowPageBounds, m_bGridVisible, m_bSnapToGrid})
            ar << static_cast<DWORD>(b ? 1 : 0);
        ar << static_cast<DWORD>(m_crGridColor) << m_fGridSpacingX << m_fGridSpacingY;
        return;
    }
    CODModel::Serialize(ar);
    CheckPageSetup(IDS_PAGE_RESET_LOAD);
    DWORD nSchema = 0;
    ar >> nSchema; // not examined
    for (bool* pb :
         {&m_bShowTypeName, &m_bShowID, &m_bShowLabel, &m_bShowPageBounds, &m_bGridVisible, &m_bSnapToGrid}) {
        DWORD n = 0;
        ar >> n;
        *pb = n != 0;
    }
    DWORD crGrid = 0;
    ar >> crGrid >> m_fGridSpacingX >> m_fGridSpacingY;
    m_crGridColor = crGrid;
    // The spacings are read raw and limited here, so a value from an archive obeys the same range
    // as one set in the program.
    m_fGridSpacingX = ClampFactor(m_fGridSpacingX);
    m_fGridSpacingY = ClampFactor(m_fGridSpacingY);
}

std::vector<BYTE> CScnEditModel::StoreBytes()
{
    return SaveToBytes();
}

bool CScnEditModel::LoadBytes(const BYTE* pData, size_t nSize)
{
    if (!LoadFromBytes(pData, nSize))
        return false;
    // The labels come with the archive; the components learn their document.
    Walk(this, [this](CODComponent* p) {
        if (IZTComponent* pZT = IsSymbolOrLink(p) ? GetZTComponent(p) : nullptr)
            pZT->SetDocument(m_pDocument);
    });
    return true;
}

bool CScnEditModel::ContainsStart(const CODComponentSet& set) const
{
    for (CODComponent* pTop : set) {
        // The set's own component is tested first because Walk passes on only what is below it.
        if (dynamic_cast<CZTSymStart*>(pTop) != nullptr)
            return true;
        bool bFound = false;
        if (pTop->IsGroup())
            Walk(pTop, [&](CODComponent* p) { bFound = bFound || dynamic_cast<CZTSymStart*>(p) != nullptr; });
        if (bFound)
            return true;
    }
    return false;
}

void CScnEditModel::GivePartIDs(CODComponent* pComp)
{
    // A group's members are components of the diagram; everything inside a
    // component (its drawing, ports, label) is a part.
    if (pComp->IsGroup() && !IsSymbolOrLink(pComp)) {
        for (int i = 0; i < pComp->GetChildCount(); ++i)
            GivePartIDs(pComp->GetChild(i));
        return;
    }
    std::function<void(CODComponent*)> give = [&](CODComponent* p) {
        for (int i = 0; i < p->GetChildCount(); ++i) {
            CODComponent* pChild = p->GetChild(i);
            // Zero means no identifier yet. A part that has one keeps it, so a second pass over
            // the same component changes nothing. The component handed to GivePartIDs gets no
            // number here, only what is inside it, to any depth.
            if (pChild->GetID() == 0)
                pChild->SetID(NextPartID());
            give(pChild);
        }
    };
    give(pComp);
}

BOOL CScnEditModel::InsertComponents(const CODComponentSet& set)
{
    bool bModelHasStart = false;
    ForEach([&](CODComponent* p) {
        bModelHasStart = bModelHasStart || dynamic_cast<CZTSymStart*>(p) != nullptr;
        return !bModelHasStart;
    });
    // Checked before parts are numbered or anything is inserted, so a refusal leaves both the set
    // and the model as they were.
    if (bModelHasStart && ContainsStart(set)) {
        AfxMessageBox(LoadModelString(IDS_SECOND_START).GetString(), MB_OK);
        return FALSE;
    }
    for (CODComponent* pComp : set)
        GivePartIDs(pComp);
    if (!CODModel::InsertComponents(set))
        return FALSE;
    for (CODComponent* pComp : set) {
        if (auto* pText = dynamic_cast<CODTextComponent*>(pComp)) {
            pText->SetValue(OD_PROP_STRETCH, 0);
            pText->SetValue(OD_PROP_CONNECTABLE, 0);
            pText->SetValue(OD_PROP_DBLCLK_EDIT, 1);
            pText->SetValue(OD_PROP_WRAP, 0);
            pText->SetValue(OD_PROP_FILL_NONE, 1);
            pText->SetValue(OD_PROP_EDITABLE, 1);
        } else if (pComp->IsGroup()) {
            // A group goes in as the container, so that the symbols and links inside it get their
            // labels and document.
            ApplyDisplaySettings(pComp, nullptr);
        } else if (IsSymbolOrLink(pComp)) {
            ApplyDisplaySettings(nullptr, pComp);
        }
        if (OwnsSubdiagram(pComp))
            AddSubdiagram(static_cast<CZTSymbol*>(pComp), true);
    }
    return TRUE;
}

// Inserts one component with its part numbers, label and document. The second-start check, the
// text settings and the creation of a sub-diagram belong to InsertComponents.
BOOL CScnEditModel::InsertComponent(CODComponent* pComp, int nIndex)
{
    if (pComp != nullptr)
        GivePartIDs(pComp);
    if (!CODModel::InsertComponent(pComp, nIndex))
        return FALSE;
    if (IsSymbolOrLink(pComp))
        ApplyDisplaySettings(nullptr, pComp);
    return TRUE;
}

// A component, a container or both may be given, and each one given is treated; with both null the
// whole model is. For a container only what lies below it is treated.
void CScnEditModel::ApplyDisplaySettings(CODComponent* pContainer, CODComponent* pComp)
{
    auto apply = [this](CODComponent* p) {
        if (IZTComponent* pZT = IsSymbolOrLink(p) ? GetZTComponent(p) : nullptr) {
            pZT->CreateLabel(m_bShowTypeName, m_bShowID, m_bShowLabel);
            pZT->SetDocument(m_pDocument);
        }
    };
    if (pComp != nullptr)
        apply(pComp);
    if (pContainer != nullptr)
        Walk(pContainer, apply);
    if (pComp == nullptr && pContainer == nullptr)
        Walk(this, apply);
}

DWORD CScnEditModel::GenerateID()
{
    IScnServerDiagram* pDiagram = GetServerDiagram();
    // The second document is asked only when the model's own gives no server diagram.
    if (pDiagram == nullptr && m_pIDDocument != nullptr)
        pDiagram = m_pIDDocument->GetServerDiagram();
    // Each try uses one identifier of the scenario; a bounded number of them.
    for (int nTry = 0; pDiagram != nullptr && nTry < 1000; ++nTry) {
        const long nID = pDiagram->GetUniqID();
        // A number that is not positive, or that reaches the range kept for parts, ends the tries
        // and leaves the choice to NextLocalID. The sign is tested first because a negative value
        // would turn into a large DWORD.
        if (nID <= 0 || static_cast<DWORD>(nID) >= kFirstPartID)
            break;
        // The number must be free both in this model and on the server. If the server gives 7 and
        // then 8 and the model holds 7, the result is 8 and 7 stays used up.
        if (FindByID(static_cast<DWORD>(nID)) == nullptr && !pDiagram->IsIDTaken(nID))
            return static_cast<DWORD>(nID);
    }
    return NextLocalID();
}

// Takes one more than the highest identifier below the part range: with 3 and 9 in the diagram the
// result is 10, and an empty diagram gives 1.
DWORD CScnEditModel::NextLocalID()
{
    DWORD nTop = 0;
    Walk(this, [&](CODComponent* p) {
        if (p->GetID() < kFirstPartID)
            nTop = std::max(nTop, p->GetID());
    });
    DWORD nID = nTop + 1;
    // Walk enters only groups, so the identifier table is asked as well, in case a component it
    // did not visit holds the number.
    while (nID < kFirstPartID && FindByID(nID) != nullptr)
        ++nID;
    return nID;
}

void CScnEditModel::ReassignID(CODComponent* pComp)
{
    if (pComp == nullptr)
        return;
    // The table goes by identifier, so the entry is taken out while the old number still stands
    // and put back under the new one. Until SetID the component carries its old number, which
    // NextLocalID still counts.
    UnregisterID(pComp);
    pComp->SetID(GenerateID());
    RegisterID(pComp);
}

bool CScnEditModel::ExportToServerDiagram()
{
    IScnServerDiagram* pDiagram = GetServerDiagram();
    if (pDiagram == nullptr)
        return false;
    if (!pDiagram->ClearDiagram()) {
        AfxMessageBox(LoadModelString(IDS_CLEAR_FAILED).GetString(), MB_OK);
        return false;
    }
    // Cleared, the server holds only the other diagrams' identifiers: one of
    // them here (diagrams drawn apart, older data numbered diagram by
    // diagram) would be refused, so it is drawn anew before anything is
    // added and the links name their ends by the new ones.
    std::vector<CODComponent*> taken;
    Walk(this, [&](CODComponent* p) {
        // Nodes that own a sub-diagram keep their number, because the server knows the sub-diagram
        // by it and a new one would part the two.
        if (IsSymbolOrLink(p) && !OwnsSubdiagram(p) && pDiagram->IsIDTaken(static_cast<long>(p->GetID())))
            taken.push_back(p);
    });
    for (CODComponent* p : taken) {
        ReassignID(p);
        // The label may show the identifier, so it is made again after the change.
        ApplyDisplaySettings(nullptr, p);
    }
    // Nodes go first because a link is added with the identifiers of the nodes at its ends.
    ExportComponents(this, true);
    ExportComponents(this, false);
    return true;
}

void CScnEditModel::ExportComponents(CODComponent* pContainer, bool bNodes)
{
    IScnServerDiagram* pDiagram = GetServerDiagram();
    Walk(pContainer != nullptr ? pContainer : this, [&](CODComponent* p) {
        if (bNodes) {
            if (auto* pSymbol = dynamic_cast<CZTSymbol*>(p)) {
                pSymbol->RegisterInDiagram();
                if (OwnsSubdiagram(p) && pDiagram != nullptr)
                    pDiagram->SetSubdiagramLabel(pSymbol->GetUID(), pSymbol->GetLabel());
            }
        } else if (auto* pLink = dynamic_cast<CZTLink*>(p)) {
            pLink->RegisterInDiagram();
        }
    });
}

bool CScnEditModel::AddSubdiagram(CZTSymbol* pNode, bool bTellTree)
{
    IScnServerDiagram* pDiagram = GetServerDiagram();
    // Nothing to add to counts as success, so a diagram without a server can be edited in the same
    // way.
    if (pNode == nullptr || pDiagram == nullptr)
        return true;
    pDiagram->AddSubdiagram(pNode->GetUID(), pNode->GetName());
    if (bTellTree && m_pDocument != nullptr)
        m_pDocument->OnSubdiagramAdded(pNode->GetUID());
    return true;
}

bool CScnEditModel::RemoveSubdiagram(CZTSymbol* pNode)
{
    if (IScnServerDiagram* pDiagram = GetServerDiagram(); pDiagram != nullptr && pNode != nullptr)
        pDiagram->RemoveSubdiagram(pNode->GetUID());
    return true;
}

// Adds the server's sub-diagram for each owning node below the container, or in the whole model
// when it is null, without reporting it to the document.
void CScnEditModel::CreateSubdiagrams(CODComponent* pContainer)
{
    Walk(pContainer != nullptr ? pContainer : this, [&](CODComponent* p) {
        if (OwnsSubdiagram(p))
            AddSubdiagram(static_cast<CZTSymbol*>(p), false);
    });
}

long CScnEditModel::FindUnconnectedLink(CODComponent* pContainer)
{
    long nFound = 0;
    Walk(pContainer != nullptr ? pContainer : this, [&](CODComponent* p) {
        auto* pLink = dynamic_cast<CZTLink*>(p);
        // One free end is enough. The walk runs on after a hit, and the test for zero keeps the
        // first link found; zero as the result means that every link has both ends attached.
        if (nFound == 0 && pLink != nullptr && (pLink->GetSourcePort() == nullptr || pLink->GetTargetPort() == nullptr))
            nFound = pLink->GetUID();
    });
    return nFound;
}

void CScnEditModel::CheckDuplicateIDs(std::map<CString, CString>& table, CODComponent* pContainer)
{
    IScnServerDiagram* pDiagram = GetServerDiagram();
    const CString strDiagram = pDiagram != nullptr ? pDiagram->GetName() : CString();
    Walk(pContainer != nullptr ? pContainer : this, [&](CODComponent* p) {
        if (!IsSymbolOrLink(p))
            return;
        CString strKey;
        strKey.Format("%d", static_cast<int>(p->GetID()));
        const CString strClass = p->GetRuntimeClass()->m_lpszClassName;
        auto it = table.find(strKey);
        // The table belongs to the caller and keeps its entries between calls, so passing it on
        // compares several diagrams with each other. The first holder of 12, say a CZTSymAction,
        // is only recorded; a CZTLinkService with 12 then gives the message "CZTSymAction,
        // CZTLinkService", and each further one adds its class and reports again.
        if (it == table.end()) {
            table.emplace(strKey, strClass);
            return;
        }
        it->second += ", " + strClass;
        AfxMessageBoxF(MB_OK, LoadModelString(IDS_DUPLICATE_ID).GetString(), strDiagram.GetString(), strKey.GetString(),
                       it->second.GetString());
    });
}

void CScnEditModel::GetPrintableArea(float& fWidth, float& fHeight) const
{
    PageSetup setup;
    setup.paperWidth = 8500;
    setup.paperHeight = 11000;
    setup.left = setup.top = setup.right = setup.bottom = 500;
    const PageSetup own = GetPageSetup();
    if (own.paperWidth > 0 && own.paperHeight > 0)
        setup = own;
    // Page measures are in thousandths of an inch and the results in inches: the fallback page
    // gives 8500 - 500 - 500 = 7500, so 7.5 wide, and 10 high.
    fWidth = static_cast<float>(setup.paperWidth - setup.left - setup.right) * 0.001f;
    fHeight = static_cast<float>(setup.paperHeight - setup.top - setup.bottom) * 0.001f;
}

void CScnEditModel::SetDiagramPages(bool bOnePage)
{
    // More pages are chosen in the diagram-size dialog of the editor; the
    // converter's own documents start as one page.
    (void)bOnePage;
    float fWidth = 0;
    float fHeight = 0;
    GetPrintableArea(fWidth, fHeight);
    const int nUnits = GetUnitsPerInch();
    // At 100 units per inch the fallback page would give a diagram of 750 by 1000 units; fractions
    // are cut off.
    SetSize(CSize(static_cast<int>(fWidth * static_cast<float>(nUnits)),
                  static_cast<int>(fHeight * static_cast<float>(nUnits))));
}

CString CScnEditModel::DumpText()
{
    CString strText;
    Walk(this, [&](CODComponent* p) {
        if (IsSymbolOrLink(p))
            GetZTComponent(p)->DumpText(strText);
    });
    return strText;
}

CString CScnEditModel::ComponentList(bool bAll) const
{
    // The table's own order is its hash's: the list goes by identifier.
    std::vector<std::pair<DWORD, CODComponent*>> entries;
    ForEachID([&](DWORD nID, CODComponent* pComp) {
        auto* pText = dynamic_cast<CODTextComponent*>(pComp);
        // Without bAll the list holds symbols and free texts; a text that serves as a label is
        // left out.
        if (bAll || dynamic_cast<CODSymbolComponent*>(pComp) != nullptr || (pText != nullptr && !pText->IsLabel()))
            entries.emplace_back(nID, pComp);
    });
    std::sort(entries.begin(), entries.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    CString strList;
    int nLine = 0;
    for (const auto& [nID, pComp] : entries) {
        CString strLine;
        strLine.Format("%2d: %10d  %s\r\n", ++nLine, static_cast<int>(nID), pComp->GetRuntimeClass()->m_lpszClassName);
        strList += strLine;
    }
    return strList;
}

CZTSymbol* CScnEditModel::FindInstID(long nInstID) const
{
    // Looked up with find, so an unknown number gives null and adds no entry.
    auto it = m_instIDs.find(nInstID);
    return it != m_instIDs.end() ? it->second : nullptr;
}

} // namespace flowconvert
