#include <adapterkit/busobjspecdirectory.h>

#include <mutex>
#include <vector>

struct BusObjSpecList::Impl {
    mutable std::recursive_mutex mutex;
    StringHashMap map{64};
    std::vector<BusObjSpec*> retired;
};

BusObjSpecList::BusObjSpecList() : m_impl(std::make_unique<Impl>()) {}

BusObjSpecList::~BusObjSpecList()
{
    for (void* spec = m_impl->map.firstValue(); spec; spec = m_impl->map.nextValue())
        delete static_cast<BusObjSpec*>(spec);
    for (BusObjSpec* spec : m_impl->retired)
        delete spec;
}

void BusObjSpecList::retire(BusObjSpec*) {}

void BusObjSpecList::insert(BusObjSpec* spec)
{
    if (!spec || !spec->getName())
        return;
    std::lock_guard lock(m_impl->mutex);
    const StringHash key(spec->getName());
    if (auto* old = static_cast<BusObjSpec*>(m_impl->map.removeItem(key)); old && old != spec)
        retire(old);
    std::erase(m_impl->retired, spec); // a spec entered again is no longer retired
    m_impl->map.setItem(key, spec);
}

BusObjSpec* BusObjSpecList::find(const char* name) const
{
    if (!name)
        return nullptr;
    std::lock_guard lock(m_impl->mutex);
    return static_cast<BusObjSpec*>(m_impl->map.getItem(StringHash(name)));
}

BusObjSpec* BusObjSpecList::find(const char* name, const char*) const
{
    return find(name);
}

BusObjSpec* BusObjSpecList::find(const char* name, const QvVersion&) const
{
    return find(name);
}

void BusObjSpecList::deleteBusObj(const char* name, const char*)
{
    if (!name)
        return;
    std::lock_guard lock(m_impl->mutex);
    if (auto* old = static_cast<BusObjSpec*>(m_impl->map.removeItem(StringHash(name))))
        retire(old);
}

void BusObjSpecList::deleteBusObj(const char* name, const QvVersion&)
{
    deleteBusObj(name, static_cast<const char*>(nullptr));
}

void BusObjSpecList::update(BusObjSpec* oldSpec, BusObjSpec* newSpec)
{
    std::lock_guard lock(m_impl->mutex);
    if (oldSpec)
        deleteBusObj(oldSpec->getName(), static_cast<const char*>(nullptr));
    insert(newSpec);
}

void BusObjSpecList::setItem(const StringHash& key, BusObjSpec* spec)
{
    std::lock_guard lock(m_impl->mutex);
    auto* old = static_cast<BusObjSpec*>(m_impl->map.getItem(key));
    if (old && old != spec)
        retire(old);
    std::erase(m_impl->retired, spec);
    m_impl->map.setItem(key, spec);
}

BusObjSpec* BusObjSpecList::getItem(const StringHash& key) const
{
    std::lock_guard lock(m_impl->mutex);
    return static_cast<BusObjSpec*>(m_impl->map.getItem(key));
}

BusObjSpec* BusObjSpecList::removeItem(const StringHash& key)
{
    std::lock_guard lock(m_impl->mutex);
    return static_cast<BusObjSpec*>(m_impl->map.removeItem(key));
}

BusObjSpec* BusObjSpecList::firstValue()
{
    std::lock_guard lock(m_impl->mutex);
    return static_cast<BusObjSpec*>(m_impl->map.firstValue());
}

BusObjSpec* BusObjSpecList::nextValue()
{
    std::lock_guard lock(m_impl->mutex);
    return static_cast<BusObjSpec*>(m_impl->map.nextValue());
}

unsigned BusObjSpecList::count() const
{
    std::lock_guard lock(m_impl->mutex);
    return m_impl->map.count();
}

BusObjSpecDirectory::BusObjSpecDirectory() = default;

BusObjSpecDirectory::~BusObjSpecDirectory() = default;

void BusObjSpecDirectory::retire(BusObjSpec* spec)
{
    m_impl->retired.push_back(spec);
}

void BusObjSpecDirectory::removeItemList(const StringHash& key)
{
    std::lock_guard lock(m_impl->mutex);
    if (auto* old = static_cast<BusObjSpec*>(m_impl->map.removeItem(key)))
        retire(old);
}

void BusObjSpecDirectory::takeAll(BusObjSpecList& other)
{
    if (&other == this)
        return;
    std::vector<BusObjSpec*> specs;
    for (BusObjSpec* spec = other.firstValue(); spec; spec = other.nextValue())
        specs.push_back(spec);
    for (BusObjSpec* spec : specs)
        other.removeItem(StringHash(spec->getName()));
    for (BusObjSpec* spec : specs)
        insert(spec);
}

namespace {
BusObjSpecDirectory& TheDirectory()
{
    // Created when the library loads (first use during start-up) and
    // destroyed when it unloads.
    static BusObjSpecDirectory directory;
    return directory;
}
[[maybe_unused]] BusObjSpecDirectory* const g_loadDirectory = &TheDirectory();
} // namespace

BusObjSpecDirectory* getTheBusObjSpecDirectory()
{
    return &TheDirectory();
}

void setTheBusObjSpecDirectory(BusObjSpecDirectory* directory)
{
    if (directory)
        TheDirectory().takeAll(*directory);
}
