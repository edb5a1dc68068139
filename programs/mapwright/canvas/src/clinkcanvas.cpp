/*
 * Manages the links drawn between attribute rows on a canvas. Rows are registered as anchors by
 * id, links are built from the document's operations for sources that have an anchor, and
 * DrawLinks paints them. Which links are selected is kept apart in m_selectedLinks, a map from
 * destination id to source ids; a link's highlight mirrors that state and has to be updated along
 * with it. Deletion starts from the selection, changes the document's operations, then rebuilds
 * the affected links and notifies the other views.
 */
#include <mapwrightcanvas/clinkcanvas.h>

#include "canvas_p.h"

#include <mapwrightdoc/cmapwrightdoc.h>
#include <mapwrightdoc/cmiscutils.h>
#include <mapwrightui/cmiscutilsui.h>

#include <qvcommon2/defmessagebox.h>
#include <utils/operation.h>

#include <afx/msgbox.h>

#include <algorithm>
#include <cmath>
#include <typeinfo>

#include "canvasres.h"

namespace mapwright {

CLinkCanvas::CLinkCanvas() = default;

CLinkCanvas::~CLinkCanvas() = default;

CMapwrightDoc* CLinkCanvas::GetCanvasDocument()
{
    return CMapwrightDoc::GetDoc();
}

// ---- anchors ----

void CLinkCanvas::SetAnchor(const CRowAnchor& anchor)
{
    m_anchors[anchor.m_strId] = anchor;
}

bool CLinkCanvas::HasAnchor(const CString& strId) const
{
    return m_anchors.count(strId) > 0;
}

// Returns null for an unknown id. The pointer refers into m_anchors, so it must not be kept across
// RemoveAnchorsOfVar or ClearAnchors.
const CRowAnchor* CLinkCanvas::GetAnchor(const CString& strId) const
{
    const auto it = m_anchors.find(strId);
    return it != m_anchors.end() ? &it->second : nullptr;
}

void CLinkCanvas::RemoveAnchorsOfVar(const CString& strVarName)
{
    std::erase_if(m_anchors, [&](const auto& entry) { return entry.second.m_strVarName == strVarName; });
}

void CLinkCanvas::ClearAnchors()
{
    m_anchors.clear();
}

// ---- links ----

void CLinkCanvas::AddLinkFor(const CString& strSourceId, const CString& strDestId, bool bReuse)
{
    // With bReuse, a link that exists already only gets its highlight refreshed. Without it no
    // search is made, and the caller must know that the pair has no link yet, or a second one is
    // added.
    if (bReuse) {
        const int nIndex = FindLink(strSourceId, strDestId);
        if (nIndex >= 0) {
            // The link methods take source then destination, the selection methods destination
            // then source. Both are strings, so the compiler does not catch a swap.
            GetLink(nIndex)->SetHighlight(IsLinkSelected(strDestId, strSourceId));
            return;
        }
    }
    auto pLink = std::make_unique<CMapFlow>(strSourceId, strDestId, this);
    pLink->SetHighlight(IsLinkSelected(strDestId, strSourceId));
    m_links.push_back(std::move(pLink));
}

void CLinkCanvas::AddLinksForRows(const CStringArray& rowIds, bool bReuse)
{
    CMapwrightDoc* pDoc = GetCanvasDocument();
    if (pDoc == nullptr)
        return;
    // The row ids are taken as destinations. A row without an operation, or a source without an
    // anchor, gives no link.
    for (INT_PTR i = 0; i < rowIds.GetSize(); ++i) {
        if (rowIds[i].IsEmpty())
            continue;
        const COperationBase* pOperation = pDoc->GetOperationByDest(rowIds[i]);
        if (pOperation == nullptr)
            continue;
        for (INT_PTR k = 0; k < pOperation->m_sources.GetSize(); ++k) {
            const CString strSourceId = pOperation->m_sources[k].GetUniqueIdentifier();
            if (HasAnchor(strSourceId))
                AddLinkFor(strSourceId, rowIds[i], bReuse);
        }
    }
}

void CLinkCanvas::AddLinksForDest(const CString& strDestId)
{
    CMapwrightDoc* pDoc = GetCanvasDocument();
    if (pDoc != nullptr)
        AddLinksForOperation(pDoc->GetOperationByDest(strDestId));
}

void CLinkCanvas::AddLinksForOperation(const COperationBase* pOperation)
{
    if (pOperation == nullptr)
        return;
    const CString strDestId = pOperation->GetUniqueIdentifier();
    for (INT_PTR k = 0; k < pOperation->m_sources.GetSize(); ++k) {
        const CString strSourceId = pOperation->m_sources[k].GetUniqueIdentifier();
        if (HasAnchor(strSourceId) && FindLink(strSourceId, strDestId) < 0)
            AddLinkFor(strSourceId, strDestId, false);
    }
    InvalidateCanvas();
}

void CLinkCanvas::RemoveLinksForDest(const CString& strDestId)
{
    // Ids are compared without regard to case here, whereas FindLink needs an exact match.
    std::erase_if(m_links, [&](const auto& pLink) { return pLink->GetDestId().CompareNoCase(strDestId) == 0; });
    InvalidateCanvas();
}

// Finds the links through the operation's source list, so it has to run while the operation still
// exists and before its sources change. The index is looked up anew for each source because an
// erase shifts the links behind it.
void CLinkCanvas::RemoveLinksOfOperation(const COperationBase* pOperation)
{
    if (pOperation == nullptr)
        return;
    const CString strDestId = pOperation->GetUniqueIdentifier();
    for (INT_PTR k = 0; k < pOperation->m_sources.GetSize(); ++k) {
        const int nIndex = FindLink(pOperation->m_sources[k].GetUniqueIdentifier(), strDestId);
        if (nIndex >= 0)
            m_links.erase(m_links.begin() + nIndex);
    }
    InvalidateCanvas();
}

int CLinkCanvas::FindLink(const CString& strSourceId, const CString& strDestId) const
{
    for (std::size_t i = 0; i < m_links.size(); ++i) {
        if (m_links[i]->GetSourceId() == strSourceId && m_links[i]->GetDestId() == strDestId)
            return static_cast<int>(i);
    }
    return -1;
}

void CLinkCanvas::ClearLinks()
{
    m_links.clear();
}

void CLinkCanvas::DrawLinks(CDC* pDC)
{
    // A link whose Draw returns false is dropped for good, so indexes and pointers into m_links
    // may not survive a repaint.
    std::erase_if(m_links, [&](const auto& pLink) { return !pLink->Draw(pDC); });
}

// ---- link selection ----

void CLinkCanvas::AddLinkSelection(const CString& strDestId, const CString& strSourceId, bool bAdd)
{
    if (!bAdd)
        ClearLinkSelection();
    // The lookup creates the entry even when the source is empty, which marks the destination as
    // selected without naming a link.
    auto& pSources = m_selectedLinks[strDestId];
    if (strSourceId.IsEmpty())
        return;
    if (!pSources)
        pSources = std::make_unique<CZTStringArray>();
    if (pSources->Find(strSourceId) < 0)
        pSources->Add(strSourceId);
}

bool CLinkCanvas::IsLinkSelected(const CString& strDestId, const CString& strSourceId) const
{
    const auto it = m_selectedLinks.find(strDestId);
    if (it == m_selectedLinks.end())
        return false;
    // An empty source asks only whether the destination has an entry. An entry without a list
    // matches no named source.
    return strSourceId.IsEmpty() || (it->second && it->second->Find(strSourceId) >= 0);
}

void CLinkCanvas::RemoveLinkSelection(const CString& strDestId, const CString& strSourceId)
{
    const auto it = m_selectedLinks.find(strDestId);
    if (it == m_selectedLinks.end())
        return;
    // An empty source removes the destination together with all its sources.
    if (strSourceId.IsEmpty()) {
        m_selectedLinks.erase(it);
        return;
    }
    if (it->second) {
        const int nIndex = it->second->Find(strSourceId);
        if (nIndex >= 0)
            it->second->RemoveAt(nIndex);
    }
}

void CLinkCanvas::ClearLinkSelection()
{
    m_selectedLinks.clear();
}

void CLinkCanvas::SelectAllLinks(bool bSelect)
{
    ClearLinkSelection();
    CMapwrightDoc* pDoc = GetCanvasDocument();
    if (bSelect && pDoc != nullptr) {
        // The selection is filled from the document and not from m_links, so it also covers
        // operations whose links are not drawn here. The calls pass true for bAdd, or each would
        // clear what the ones before it added.
        COperations& operations = pDoc->GetOperations();
        for (INT_PTR i = 0; i < operations.GetSize(); ++i) {
            const COperationBase* pOperation = operations[i];
            if (pOperation == nullptr)
                continue;
            for (INT_PTR k = 0; k < pOperation->m_sources.GetSize(); ++k)
                AddLinkSelection(pOperation->GetUniqueIdentifier(), pOperation->m_sources[k].GetUniqueIdentifier(),
                                 true);
        }
    }
    for (const auto& pLink : m_links)
        pLink->SetHighlight(bSelect);
}

// ---- attribute selection list ----

void CLinkCanvas::AddSelectedAttr(const CString& strId)
{
    m_selectedAttrs.Add(strId);
}

bool CLinkCanvas::IsSelectedAttr(const CString& strId) const
{
    return m_selectedAttrs.Find(strId) >= 0;
}

void CLinkCanvas::RemoveSelectedAttr(const CString& strId)
{
    const int nIndex = m_selectedAttrs.Find(strId);
    if (nIndex >= 0)
        m_selectedAttrs.RemoveAt(nIndex);
}

void CLinkCanvas::ClearSelectedAttrs()
{
    m_selectedAttrs.RemoveAll();
}

// ---- hit test ----

bool CLinkCanvas::IsLinkHit(const CMapFlow& link, const CRect& rect)
{
    CPoint ptFirst;
    CPoint ptSecond;
    bool bStraight = true;
    if (!link.GetGeometry(ptFirst, ptSecond, bStraight))
        return false;
    if (bStraight) {
        const CLineClipper clipper(rect.left, rect.top, rect.right, rect.bottom);
        int nX1 = 0;
        int nY1 = 0;
        int nX2 = 0;
        int nY2 = 0;
        return clipper.Clip(ptFirst.x, ptFirst.y, ptSecond.x, ptSecond.y, nX1, nY1, nX2, nY2);
    }
    CRect arc(ptFirst, ptSecond);
    // Normalizing comes first because the two points may lie in either order, and inflating a box
    // of negative width would shrink it.
    arc.NormalizeRect();
    arc.InflateRect(CMapFlow::kArcWidening, 0);
    const int h = rect.Width() / 2;
    const int v = rect.Height() / 2;
    // The arc is hit when the centre of rect lies between two ellipses, one half of rect's size
    // outside the arc and one as far inside. A rect of 6 by 6 turns an arc box of 40 by 100 into
    // an outer box of 46 by 106 and an inner one of 34 by 94.
    CRect outer = arc;
    outer.InflateRect(h, v);
    CRect inner = arc;
    inner.DeflateRect(h, v);
    const CPoint c = rect.CenterPoint();
    // Only the right half of the ring is drawn; a click left of it (inside
    // the window the arc's two rows belong to) is no hit.
    if (c.x < arc.CenterPoint().x - h)
        return false;
    return IsInEllipse(outer, c) && !IsInEllipse(inner, c);
}

void CLinkCanvas::HitTestLinks(const CRect& rect, bool bAdd)
{
    // Without bAdd the old selection is dropped first. With it, a hit on a link that is already
    // selected switches that link off.
    if (!bAdd)
        SelectAllLinks(false);
    // Hits are collected first, so the selection and the rows change only after the walk over
    // m_links has ended. The pointers are borrowed; m_links keeps ownership.
    std::vector<CMapFlow*> hits;
    for (const auto& pLink : m_links) {
        if (pLink->HasAnchors() && IsLinkHit(*pLink, rect))
            hits.push_back(pLink.get());
    }
    for (CMapFlow* pLink : hits) {
        const bool bWasSelected = IsLinkSelected(pLink->GetDestId(), pLink->GetSourceId());
        if (bWasSelected)
            RemoveLinkSelection(pLink->GetDestId(), pLink->GetSourceId());
        else
            AddLinkSelection(pLink->GetDestId(), pLink->GetSourceId(), bAdd);
        pLink->SetHighlight(!bWasSelected);
        SelectLinkRows(*pLink);
    }
    InvalidateCanvas();
}

// ---- deletion ----

bool CLinkCanvas::DeleteOperationOfDest(const CString& strDestId)
{
    CMapwrightDoc* pDoc = GetCanvasDocument();
    COperationBase* pOperation = pDoc != nullptr ? pDoc->GetOperationByDest(strDestId) : nullptr;
    if (pOperation == nullptr)
        return false;
    bool bYes = false;
    // An operation of a derived type with m_bAutoUpgrade set gets its own question; a bare
    // COperationBase and the rest go through ConfirmLoseCustomCode. Any answer but yes keeps the
    // operation.
    if (typeid(*pOperation) != typeid(COperationBase) && pOperation->m_bAutoUpgrade)
        bYes = CMiscUtils::MessageBox(GetMessageParent(), IDS_DELETE_AUTO_OPERATION,
                                      MB_YESNOCANCEL | MB_ICONQUESTION) == IDYES;
    else
        bYes = pDoc->ConfirmLoseCustomCode(strDestId);
    if (!bYes)
        return false;
    RemoveLinksOfOperation(pOperation);
    if (pDoc->DeleteOperation(strDestId)) {
        NotifyOtherViews(0, 1, strDestId);
        SelectAttribute(strDestId);
    }
    return true;
}

void CLinkCanvas::DeleteSelection()
{
    // Counted before anything is deleted. nLinks also decides later which kind of message box asks
    // about the operations.
    const int nLinks = CountSelectedLinkDests();
    const int nWindows = CountSelectedWindows();
    CString strQuestion;
    if (nLinks > 0 && nWindows > 0) {
        strQuestion = CMiscUtils::LoadResString(IDS_DELETE_LINKS_WINDOWS);
        strQuestion.Replace("%1", CMiscUtils::IntToString(nLinks));
        strQuestion.Replace("%2", CMiscUtils::IntToString(nWindows));
    } else if (nLinks > 0) {
        strQuestion = CMiscUtils::FormatResString(IDS_DELETE_LINKS, CMiscUtils::IntToString(nLinks));
    } else if (nWindows > 0) {
        strQuestion = CMiscUtils::FormatResString(IDS_DELETE_WINDOWS, CMiscUtils::IntToString(nWindows));
    } else {
        return;
    }
    if (CMiscUtils::MessageBoxText(GetMessageParent(), strQuestion, MB_YESNO | MB_ICONQUESTION) != IDYES)
        return;

    if (nWindows > 0)
        DeleteSelectedWindows();

    CMapwrightDoc* pDoc = GetCanvasDocument();
    // The entries are taken first: answering changes the selection's owner lists.
    std::vector<std::pair<CString, std::vector<CString>>> entries;
    for (const auto& [strDest, pSources] : m_selectedLinks) {
        std::vector<CString> sources;
        if (pSources)
            for (INT_PTR i = 0; i < pSources->GetSize(); ++i)
                sources.push_back((*pSources)[i]);
        entries.emplace_back(strDest, std::move(sources));
    }
    int nSameAnswer = 0;
    bool bDeleteWhole = false;
    // Each destination handled here ends in one of three ways. Yes deletes the operation. No, with
    // only some of its sources selected, removes just those. No, with all of them selected or none
    // named, converts it to a custom operation. For sources A, B and C, selecting A keeps B and C,
    // while selecting all three converts.
    for (const auto& [strDest, sources] : entries) {
        if (pDoc == nullptr)
            break;
        COperationBase* pOperation = pDoc->GetOperationByDest(strDest);
        if (pOperation == nullptr)
            continue;
        // Once DMessageBox has set nSameAnswer, the remaining destinations reuse the last
        // bDeleteWhole without asking. Cancelling at a later question does not undo the
        // destinations already handled.
        if (nSameAnswer == 0) {
            const CString strText = CMiscUtils::FormatResString(
                IDS_DELETE_WHOLE_OPERATION, CMiscUtilsUi::MakeDisplayPath(pOperation->m_destination, false));
            int nAnswer = IDCANCEL;
            if (nLinks == 1) {
                nAnswer = CMiscUtils::MessageBoxText(GetMessageParent(), strText, MB_YESNOCANCEL | MB_ICONQUESTION);
            } else {
                const CString strDefault = CMiscUtils::LoadResString(IDS_SAME_ANSWER_FOR_ALL);
                const CString strCaption = CMiscUtils::LoadResString(IDS_DELETE_LINKS_CAPTION);
                nAnswer = DMessageBox(strText, strDefault, strCaption, &nSameAnswer, MB_YESNOCANCEL | MB_ICONQUESTION);
            }
            // Cancel, or a box closed without an answer, stops the deletion.
            if (nAnswer != IDYES && nAnswer != IDNO)
                break;
            bDeleteWhole = nAnswer == IDYES;
        }
        if (!bDeleteWhole && !sources.empty() &&
            static_cast<INT_PTR>(sources.size()) != pOperation->m_sources.GetSize()) {
            // The links go before the sources do: RemoveLinksOfOperation searches by the current
            // source list and would miss the link of a source already removed.
            // AddLinksForOperation then restores the links of those that remain.
            RemoveLinksOfOperation(pOperation);
            for (const CString& strSource : sources) {
                if (pDoc->RemoveSourcePath(strSource, pOperation))
                    NotifyOtherViews(0, 2, strSource);
            }
            AddLinksForOperation(pOperation);
            SelectAttribute(strDest);
        } else if (!bDeleteWhole) {
            RemoveLinksOfOperation(pOperation);
            if (pDoc->ConvertToCustom(strDest, true)) {
                NotifyOtherViews(0, 1, strDest);
                NotifyOtherViews(0, 0, strDest);
                // Fetched again by destination, because after the conversion pOperation may no
                // longer be the operation that stands there.
                AddLinksForOperation(pDoc->GetOperationByDest(strDest));
                SelectAttribute(strDest);
            }
        } else {
            RemoveLinksOfOperation(pOperation);
            if (pDoc->DeleteOperation(strDest)) {
                NotifyOtherViews(0, 1, strDest);
                SelectAttribute(strDest);
            }
        }
    }
    InvalidateCanvas();
}

} // namespace mapwright
