/*
 * Edits an ordered list of source attributes and delimiter texts and writes it into a destination
 * attribute as a join. The editing methods act on one selected entry, with -1 for no selection,
 * and keep the selection in step with the list. Sources folds the delimiters into leading and
 * trailing texts, and WriteJoin passes these on in list order.
 */
#include <mapwrightclassictools/joinlist.h>

#include <mapwrightclassicmodel/actiontext.h>
#include <mapwrightclassicmodel/cobjmapbodef.h>
#include <mapwrightclassicmodel/metaop.h>

#include <utility>

namespace mapwrightclassic {

JoinList::JoinList(const std::vector<CObjMapBODefAttr*>& sources)
{
    for (CObjMapBODefAttr* pAttr : sources)
        if (pAttr != nullptr)
            m_entries.push_back({pAttr, pAttr->GetPath(false, false)});
    m_nSelected = m_entries.empty() ? -1 : 0;
}

void JoinList::InsertDelimiter(const CString& text)
{
    if (text.IsEmpty())
        return;
    const int nAt = m_nSelected < 0 ? 0 : m_nSelected;
    // The new entry goes before the selected one and becomes selected itself, so inserting "x" and
    // then "y" at the top reads "yx".
    m_entries.insert(m_entries.begin() + nAt, JoinEntry{nullptr, text});
    m_nSelected = nAt;
}

void JoinList::ReplaceSelected(const CString& text)
{
    if (m_nSelected >= 0)
        m_entries[static_cast<size_t>(m_nSelected)].text = text;
}

void JoinList::DeleteSelected()
{
    if (m_nSelected < 0)
        return;
    m_entries.erase(m_entries.begin() + m_nSelected);
    // The index now means the following entry; behind the end it drops back by one, which gives -1
    // for an empty list.
    if (m_nSelected >= Count())
        m_nSelected = Count() - 1;
}

void JoinList::MoveUp()
{
    if (m_nSelected <= 0)
        return;
    std::swap(m_entries[static_cast<size_t>(m_nSelected)], m_entries[static_cast<size_t>(m_nSelected - 1)]);
    --m_nSelected;
}

void JoinList::MoveDown()
{
    if (m_nSelected < 0 || m_nSelected >= Count() - 1)
        return;
    std::swap(m_entries[static_cast<size_t>(m_nSelected)], m_entries[static_cast<size_t>(m_nSelected + 1)]);
    ++m_nSelected;
}

// Delimiters lead the next attribute, and those behind the last attribute trail it: "<", A, ",",
// B, ">" gives A with "<" in front and B with "," in front and ">" behind. Without an attribute
// the result is empty.
std::vector<JoinSource> JoinList::Sources() const
{
    int nLast = -1;
    for (int i = 0; i < Count(); ++i)
        if (!m_entries[static_cast<size_t>(i)].IsDelimiter())
            nLast = i;
    std::vector<JoinSource> sources;
    CString before;
    CString after;
    for (int i = 0; i < Count(); ++i) {
        const JoinEntry& entry = m_entries[static_cast<size_t>(i)];
        if (!entry.IsDelimiter() && i != nLast) {
            sources.push_back({entry.pAttr, before, CString()});
            // The text is used up here, or it would lead the next attribute too.
            before.Empty();
        } else if (entry.IsDelimiter()) {
            (i < nLast ? before : after) += entry.text;
        }
    }
    if (nLast >= 0)
        sources.push_back({m_entries[static_cast<size_t>(nLast)].pAttr, before, after});
    return sources;
}

void JoinList::WriteJoin(CObjMapBODefAttr& dest) const
{
    dest.ClearOperation(OpJoin);
    std::vector<const CObjMapBODefAttr*> order;
    for (const JoinSource& source : Sources()) {
        dest.AddMetaAttr(source.pAttr, source.leading, source.trailing);
        order.push_back(source.pAttr);
    }
    dest.SetActionText(MakeActionText(OpJoin, order));
}

} // namespace mapwrightclassic
