// Action objects and after images: comparing images of one entity to set
// the verbs "Create", "Update" and "Delete" on an object and its children,
// or merging a delta into a full image.
#include <adapterkit/businessobject.h>
#include <adapterkit/busobjcontainer.h>

#include <cstring>
#include <memory>
#include <vector>

namespace {
bool VerbIs(const BusinessObject* bo, const char* verb)
{
    return bo->getVerb() && std::strcmp(bo->getVerb(), verb) == 0;
}

BusinessObject* CloneWithParent(const BusinessObject* bo, BusinessObject* parent)
{
    BusinessObject* c = bo->clone();
    c->setParent(parent);
    return c;
}

// The slot's container or child, or null for an empty slot or the blank marker.
template <class T> T* Present(void* slot)
{
    return slot && slot != BusinessObject::BlankValue ? static_cast<T*>(slot) : nullptr;
}

// Replaces the object at `index` of `c`, destroying the one it held.
void Replace(BusObjContainer* c, int index, BusinessObject* object)
{
    delete c->exchangeObject(index, object);
}
} // namespace

void BusinessObject::createActionObject(BusinessObject* old)
{
    if (!old || old->m_spec != m_spec || !equalPKeys(old))
        return;
    const int count = getAttrCount();
    for (int i = 0; i < count; ++i) {
        const BOAttrType* a = m_spec->getAttribute(i);
        if (!a->isObjectType())
            continue;
        if (a->isMultipleCard()) {
            auto* mine = Present<BusObjContainer>(m_values[i]);
            auto* theirs = Present<BusObjContainer>(old->m_values[i]);
            if (mine) {
                if (theirs)
                    mine->cmpToFigureOutDeletes(theirs, this, false);
                else
                    mine->resetVerbs(CREATE_VERB);
            } else if (theirs) {
                auto fresh = std::make_unique<BusObjContainer>(theirs->getTheSpec());
                for (int j = 0; j < theirs->getObjectCount(); ++j) {
                    if (const BusinessObject* child = theirs->getObject(j))
                        fresh->insertObject(CloneWithParent(child, this));
                }
                fresh->resetVerbs(DELETE_VERB);
                m_values[i] = fresh.release();
            }
        } else {
            auto* mine = Present<BusinessObject>(m_values[i]);
            auto* theirs = Present<BusinessObject>(old->m_values[i]);
            if (mine) {
                if (theirs)
                    mine->createActionObject(theirs);
                else
                    mine->resetVerb(CREATE_VERB);
            } else if (theirs) {
                BusinessObject* c = CloneWithParent(theirs, this);
                m_values[i] = c;
                c->resetVerb(DELETE_VERB);
            }
        }
    }
}

void BusObjContainer::cmpToFigureOutDeletes(BusObjContainer* old, BusinessObject* parent, bool replace)
{
    if (!old)
        return;
    std::vector<bool> matched(static_cast<size_t>(old->getObjectCount()), false);
    std::vector<std::pair<int, int>> pairs;
    const int mine = getObjectCount();
    for (int i = 0; i < mine; ++i) {
        BusinessObject* object = getObject(i);
        if (!object)
            continue;
        const int d = old->objectExists(object);
        if (d < 0) {
            object->setVerb(replace ? BusinessObject::DELETE_VERB : BusinessObject::CREATE_VERB);
            continue;
        }
        matched[static_cast<size_t>(d)] = true;
        pairs.emplace_back(i, d);
        if (!VerbIs(object, BusinessObject::DELETE_VERB))
            object->setVerb(BusinessObject::UPDATE_VERB);
        if (replace)
            Replace(this, i, CloneWithParent(old->getObject(d), parent));
    }
    for (int d = 0; d < old->getObjectCount(); ++d) {
        const BusinessObject* gone = old->getObject(d);
        if (matched[static_cast<size_t>(d)] || !gone)
            continue;
        BusinessObject* c = CloneWithParent(gone, parent);
        c->setVerb(replace ? BusinessObject::CREATE_VERB : BusinessObject::DELETE_VERB);
        insertObject(c);
    }
    for (const auto& [i, d] : pairs)
        getObject(i)->createActionObject(old->getObject(d));
}

int BusinessObject::createActionObjectFromDelta(BusinessObject* delta)
{
    if (!delta || delta->m_spec != m_spec || !equalPKeys(delta))
        return -1;
    setVerb(UPDATE_VERB);
    const int count = getAttrCount();
    for (int i = 0; i < count; ++i) {
        const BOAttrType* a = m_spec->getAttribute(i);
        void* dv = delta->m_values[i];
        if (!a->isObjectType()) {
            if (dv)
                storeValue(m_values, i, dv, a->getTypeNum());
            continue;
        }
        if (a->isMultipleCard()) {
            auto* dc = Present<BusObjContainer>(dv);
            if (!dc)
                continue;
            if (auto* mine = Present<BusObjContainer>(m_values[i])) {
                if (dc->isDelta())
                    mine->actualCmpDeltaAndAfterImage(dc, this);
                else
                    mine->cmpToFigureOutDeletes(dc, this, true);
            } else {
                auto fresh = std::make_unique<BusObjContainer>(dc->getTheSpec());
                for (int j = 0; j < dc->getObjectCount(); ++j) {
                    if (const BusinessObject* child = dc->getObject(j))
                        fresh->insertObject(CloneWithParent(child, this));
                }
                m_values[i] = fresh.release();
            }
            continue;
        }
        auto* dchild = Present<BusinessObject>(dv);
        if (!dchild)
            continue;
        auto* mine = Present<BusinessObject>(m_values[i]);
        if (mine && mine->equalPKeys(dchild)) {
            if (VerbIs(dchild, DELETE_VERB)) {
                storeValue(m_values, i, CloneWithParent(dchild, this), 0);
            } else if (dchild->isDelta()) {
                mine->createActionObjectFromDelta(dchild);
            } else {
                BusinessObject* c = CloneWithParent(dchild, this);
                c->createActionObject(mine);
                storeValue(m_values, i, c, 0);
            }
        } else {
            storeValue(m_values, i, CloneWithParent(dchild, this), 0);
        }
    }
    return 0;
}

void BusObjContainer::actualCmpDeltaAndAfterImage(BusObjContainer* delta, BusinessObject* parent)
{
    if (!delta)
        return;
    for (int k = 0; k < delta->getObjectCount(); ++k) {
        BusinessObject* dobj = delta->getObject(k);
        if (!dobj)
            continue;
        const int m = objectExists(dobj);
        if (m < 0) {
            BusinessObject* c = CloneWithParent(dobj, parent);
            if (!VerbIs(c, BusinessObject::CREATE_VERB))
                c->setVerb(BusinessObject::CREATE_VERB);
            insertObject(c);
        } else if (VerbIs(dobj, BusinessObject::DELETE_VERB)) {
            Replace(this, m, CloneWithParent(dobj, parent));
        } else if (dobj->isDelta()) {
            getObject(m)->createActionObjectFromDelta(dobj);
        } else {
            BusinessObject* c = CloneWithParent(dobj, parent);
            c->createActionObject(getObject(m));
            Replace(this, m, c);
        }
    }
}

int BusinessObject::createAfterImageFromDelta(BusinessObject* delta)
{
    if (!delta || delta->m_spec != m_spec)
        return 0;
    setVerb(UPDATE_VERB);
    const int count = getAttrCount();
    for (int i = 0; i < count; ++i) {
        const BOAttrType* a = m_spec->getAttribute(i);
        void* dv = delta->m_values[i];
        if (!a->isObjectType()) {
            if (dv)
                storeValue(m_values, i, dv, a->getTypeNum());
            continue;
        }
        if (a->isMultipleCard()) {
            auto* dc = Present<BusObjContainer>(dv);
            if (!dc)
                continue;
            auto* mine = Present<BusObjContainer>(m_values[i]);
            if (mine && dc->isDelta()) {
                mine->makeDeltaIntoAfterImage(dc, this);
                continue;
            }
            if (!mine) {
                mine = new BusObjContainer(dc->getTheSpec());
                m_values[i] = mine;
            } else {
                mine->removeAllObjects();
            }
            for (int j = 0; j < dc->getObjectCount(); ++j) {
                if (const BusinessObject* child = dc->getObject(j))
                    mine->insertObject(CloneWithParent(child, this));
            }
            continue;
        }
        auto* dchild = Present<BusinessObject>(dv);
        if (!dchild)
            continue;
        auto* mine = Present<BusinessObject>(m_values[i]);
        if (mine && mine->equalPKeys(dchild) && dchild->isDelta() && !VerbIs(dchild, DELETE_VERB))
            mine->createAfterImageFromDelta(dchild);
        else
            storeValue(m_values, i, CloneWithParent(dchild, this), 0);
    }
    return 0;
}

void BusObjContainer::makeDeltaIntoAfterImage(BusObjContainer* delta, BusinessObject* parent)
{
    if (!delta)
        return;
    for (int k = 0; k < delta->getObjectCount(); ++k) {
        BusinessObject* dobj = delta->getObject(k);
        if (!dobj)
            continue;
        const int m = objectExists(dobj);
        if (m < 0) {
            BusinessObject* c = CloneWithParent(dobj, parent);
            if (!VerbIs(c, BusinessObject::CREATE_VERB))
                c->setVerb(BusinessObject::CREATE_VERB);
            insertObject(c);
        } else if (VerbIs(dobj, BusinessObject::DELETE_VERB)) {
            removeObjectAt(m);
        } else if (dobj->isDelta()) {
            BusinessObject* match = getObject(m);
            match->createAfterImageFromDelta(dobj);
            Replace(this, m, CloneWithParent(match, parent));
        } else {
            Replace(this, m, CloneWithParent(dobj, parent));
        }
    }
}
