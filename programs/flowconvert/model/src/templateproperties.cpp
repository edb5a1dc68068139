/*
 * Works out what must change to turn the stored template properties into the edited rows, and
 * carries that out on a store one call at a time. DiffProperties gives the difference that
 * ApplyPropertyDifference takes; the same stored list must go to both, because the old values
 * needed for undoing are looked up in it. Properties are matched by name alone, so a renamed one
 * counts as one removed and one added. DiffProperties does not merge rows of the same name, which
 * FindDuplicateProperty can find beforehand.
 */
#include <flowconvertmodel/templateproperties.h>

#include <functional>
#include <map>
#include <string>

namespace flowconvert {

const char* const g_pszClassNameProperty = "ClassName";

ITemplatePropertyStore::~ITemplatePropertyStore() = default;

namespace {

std::string Key(const CString& str)
{
    return std::string(static_cast<const char*>(str));
}

// Returns the first match as a pointer into the list, so it holds only while that list is left
// unchanged; null when no name is equal.
const TemplateProperty* FindByName(const std::vector<TemplateProperty>& list, const CString& strName)
{
    for (const TemplateProperty& property : list) {
        if (property.strName == strName)
            return &property;
    }
    return nullptr;
}

} // namespace

// Rows are counted from 0 and nameless ones are passed over. Names A, empty, B, A give nRow 3 and
// nEarlierRow 0. When the result is false, both outputs keep what they held.
bool FindDuplicateProperty(const std::vector<TemplateProperty>& rows, int& nRow, int& nEarlierRow)
{
    std::map<std::string, int> seen;
    for (int i = 0; i < static_cast<int>(rows.size()); ++i) {
        if (rows[i].strName.IsEmpty())
            continue;
        // emplace leaves an entry that is already there alone, so on a repeat the iterator still
        // leads to the row that had the name first.
        const auto [it, bNew] = seen.emplace(Key(rows[i].strName), i);
        if (!bNew) {
            nRow = i;
            nEarlierRow = it->second;
            return true;
        }
    }
    return false;
}

// With ClassName=X and A=1 stored and the rows A=2 and B=3, A is changed, B is added and nothing
// is removed, since ClassName is put back from the stored list.
PropertyDifference DiffProperties(const std::vector<TemplateProperty>& stored,
                                  const std::vector<TemplateProperty>& rows, const TemplateProperty& classNameIfMissing)
{
    // The properties the server is to hold, in the rows' order.
    std::vector<TemplateProperty> wanted;
    for (const TemplateProperty& row : rows) {
        if (!row.strName.IsEmpty())
            wanted.push_back(row);
    }
    // Rows without a class name do not mean that it is to be deleted. The stored one is kept, so
    // it cannot land in removed, and classNameIfMissing serves only when none is stored either.
    if (FindByName(wanted, g_pszClassNameProperty) == nullptr) {
        const TemplateProperty* pKept = FindByName(stored, g_pszClassNameProperty);
        wanted.insert(wanted.begin(), pKept != nullptr ? *pKept : classNameIfMissing);
    }
    PropertyDifference difference;
    for (const TemplateProperty& property : wanted) {
        const TemplateProperty* pOld = FindByName(stored, property.strName);
        if (pOld == nullptr)
            difference.added.push_back(property);
        else if (pOld->strValue != property.strValue || pOld->strDescription != property.strDescription)
            difference.changed.push_back(property);
    }
    for (const TemplateProperty& property : stored) {
        if (FindByName(wanted, property.strName) == nullptr)
            difference.removed.push_back(property.strName);
    }
    return difference;
}

// An undo step is recorded only after its call has succeeded, so a failing call is not itself
// undone, only those before it.
PropertySave ApplyPropertyDifference(const PropertyDifference& difference, const std::vector<TemplateProperty>& stored,
                                     ITemplatePropertyStore& store)
{
    // Each call done so far with the call that undoes it.
    std::vector<std::function<bool()>> undo;
    auto restore = [&]() {
        bool bRestored = true;
        // Undoing runs from the latest call back to the first. The call stands left of && so that
        // a failed step does not keep the remaining ones from being tried.
        for (auto it = undo.rbegin(); it != undo.rend(); ++it)
            bRestored = (*it)() && bRestored;
        return bRestored ? PropertySave::failedRestored : PropertySave::failedNotRestored;
    };
    for (const TemplateProperty& property : difference.changed) {
        if (!store.UpdateProperty(property))
            return restore();
        const TemplateProperty* pOld = FindByName(stored, property.strName);
        // The old property is copied because the closure runs after this loop pass has ended. If
        // stored has no such name, undoing writes the name with an empty value and description.
        const TemplateProperty old = pOld != nullptr ? *pOld : TemplateProperty{property.strName, {}, {}};
        undo.emplace_back([&store, old]() { return store.UpdateProperty(old); });
    }
    for (const TemplateProperty& property : difference.added) {
        if (!store.UpdateProperty(property))
            return restore();
        const CString strName = property.strName;
        undo.emplace_back([&store, strName]() { return store.DeleteProperty(strName); });
    }
    // Deletions come last, so a failure among the updates and additions is met before anything has
    // been removed. Undoing a deletion writes the old property back through UpdateProperty.
    for (const CString& strName : difference.removed) {
        if (!store.DeleteProperty(strName))
            return restore();
        const TemplateProperty* pOld = FindByName(stored, strName);
        const TemplateProperty old = pOld != nullptr ? *pOld : TemplateProperty{strName, {}, {}};
        undo.emplace_back([&store, old]() { return store.UpdateProperty(old); });
    }
    return PropertySave::saved;
}

} // namespace flowconvert
