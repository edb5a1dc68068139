// Map variables and their owning list.
#include <utils/busobj.h>

#include "ownedptrarray_p.h"

CBusObjBase::CBusObjBase() = default;

CBusObjBase::CBusObjBase(const CBusObjBase& other)
{
    Copy(other);
}

CBusObjBase& CBusObjBase::operator=(const CBusObjBase& other)
{
    Copy(other);
    return *this;
}

CBusObjBase::~CBusObjBase() = default;

void CBusObjBase::DebugDump() const {}

void CBusObjBase::Copy(const CBusObjBase& other)
{
    if (this == &other)
        return;
    m_nIndex = other.m_nIndex;
    m_strBOType = other.m_strBOType;
    m_strVarName = other.m_strVarName;
    m_strVersion = other.m_strVersion;
    m_bValid = other.m_bValid;
    m_rect = other.m_rect;
}

CBusObjIn::~CBusObjIn() = default;

void CBusObjIn::DebugDump() const {}

#if SUITE_EARLIER_GENERATION
CBusObjOut::CBusObjOut() = default;

CBusObjOut::CBusObjOut(const CBusObjOut& other) : CBusObjBase(other)
{
    *this = other;
}

CBusObjOut& CBusObjOut::operator=(const CBusObjOut& other)
{
    if (this == &other)
        return *this;
    Copy(other);
    m_verbAttrs.SetSize(other.m_verbAttrs.GetSize());
    for (INT_PTR i = 0; i < other.m_verbAttrs.GetSize(); ++i)
        m_verbAttrs[i] = other.m_verbAttrs[i];
    return *this;
}
#endif

CBusObjOut::~CBusObjOut() = default;

void CBusObjOut::DebugDump() const {}

CBusObjTmp::CBusObjTmp() = default;

CBusObjTmp::CBusObjTmp(const CBusObjTmp& other) : CBusObjBase(other)
{
    *this = other;
}

CBusObjTmp& CBusObjTmp::operator=(const CBusObjTmp& other)
{
    if (this == &other)
        return *this;
    Copy(other);
    m_attrs.SetSize(other.m_attrs.GetSize());
    for (INT_PTR i = 0; i < other.m_attrs.GetSize(); ++i)
        m_attrs[i] = other.m_attrs[i];
    return *this;
}

CBusObjTmp::~CBusObjTmp() = default;

void CBusObjTmp::DebugDump() const {}

CBusObjs::CBusObjs() = default;

CBusObjs::~CBusObjs()
{
    CBusObjs::RemoveAll();
}

void CBusObjs::RemoveAll()
{
    DeleteOwnedElements(*this);
}

void CBusObjs::DebugDump() const
{
    for (INT_PTR i = 0; i < GetSize(); ++i)
        if (GetAt(i) != nullptr)
            GetAt(i)->DebugDump();
}
