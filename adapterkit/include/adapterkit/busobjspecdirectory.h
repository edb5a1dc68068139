// BusObjSpecDirectory and BusObjSpecList: specs by name (one per name).
// The process-wide directory is the one every business object looks in.
#pragma once

#include <adapterkit/busobjspec.h>
#include <adapterkit/stringhash.h>

#include <memory>

class ADAPTERKIT_EXPORT BusObjSpecList {
public:
    BusObjSpecList();
    BusObjSpecList(const BusObjSpecList&) = delete;
    BusObjSpecList& operator=(const BusObjSpecList&) = delete;
    virtual ~BusObjSpecList(); // destroys the specs it still holds

    // Enters the object spec under its name; a spec already entered under that
    // name is removed first (not destroyed).
    void insert(BusObjSpec* spec);
    BusObjSpec* find(const char* name) const;
    BusObjSpec* find(const char* name, const char* versionText) const;
    BusObjSpec* find(const char* name, const QvVersion& version) const;
    void deleteBusObj(const char* name, const char* versionText); // the version takes no part
    void deleteBusObj(const char* name, const QvVersion& version);
    void update(BusObjSpec* oldSpec, BusObjSpec* newSpec);

    void setItem(const StringHash& key, BusObjSpec* spec);
    BusObjSpec* getItem(const StringHash& key) const;
    BusObjSpec* removeItem(const StringHash& key); // hands the object spec back to the caller
    BusObjSpec* firstValue();
    BusObjSpec* nextValue();
    unsigned count() const;

protected:
    // A spec removed from the table: the list forgets it; the directory
    // keeps it alive until the directory ends.
    virtual void retire(BusObjSpec* spec);
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

// The directory also keeps every spec it replaced or removed, so objects that
// still refer to one stay valid; all of them end with the directory. Its
// operations are safe to call from several threads.
class ADAPTERKIT_EXPORT BusObjSpecDirectory : public BusObjSpecList {
public:
    BusObjSpecDirectory();
    ~BusObjSpecDirectory() override;

    void setItemList(const StringHash& key, BusObjSpec* spec) { setItem(key, spec); }
    BusObjSpec* getItemList(const StringHash& key) const { return getItem(key); }
    void removeItemList(const StringHash& key);

    // Moves every spec of `other` into this directory (`other` ends empty).
    void takeAll(BusObjSpecList& other);

protected:
    void retire(BusObjSpec* spec) override;
};

// The process-wide directory.
ADAPTERKIT_EXPORT BusObjSpecDirectory* getTheBusObjSpecDirectory();
// Moves another directory's specs into the process-wide one.
ADAPTERKIT_EXPORT void setTheBusObjSpecDirectory(BusObjSpecDirectory* directory);
