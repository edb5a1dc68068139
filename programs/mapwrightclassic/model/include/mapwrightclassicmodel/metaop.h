// The operation that fills a map attribute (MetaOp) and one input it reads
// (MetaAttr), as the map's client data stores them.
#pragma once

#include <mapwrightclassicmodel/mapwrightclassicmodel_export.h>

#include <afx/cobject.h>
#include <afx/cstring.h>

#include <cstddef>

class CObArray;

namespace mapwrightclassic {

class AttrPathIndex;
class CObjMapBODefAttr;

// Operation kinds.
enum MetaOpKind : LONG { OpNone = 0, OpCopy = 1, OpJoin = 2, OpSplit = 3, OpSubmap = 4 };

class MAPWRIGHTCLASSICMODEL_EXPORT MetaOp : public CObject {
    DECLARE_SERIAL(MetaOp)
public:
    MetaOp() = default;
    void Serialize(CArchive& ar) override;
    void Copy(const MetaOp& other);

    LONG m_nKind = OpNone;
    // A submap's name, type and condition, handed in this order to the call.
    CString m_strText1;
    CString m_strText2;
    CString m_strText3;
    LONG m_nSplitPos = -1;
};

class MAPWRIGHTCLASSICMODEL_EXPORT MetaAttr : public CObject {
    DECLARE_SERIAL(MetaAttr)
public:
    MetaAttr() = default;
    void Serialize(CArchive& ar) override;
    // From a cache of blocks of this size (a map's read and its freeing
    // make and free thousands at once; src/blockcache_p.h).
    static void* operator new(std::size_t nSize);
    static void operator delete(void* p, std::size_t nSize) noexcept;
    void Copy(const MetaAttr& other);
    // Finds the source attribute: by the stored path in the registry, else
    // the owning attribute's incoming flow at position nPos when it has
    // both ends. False when it stays unresolved.
    bool Resolve(const AttrPathIndex& registry, const CObArray& flowsIn, INT_PTR nPos);

    CObjMapBODefAttr* m_pSource = nullptr; // not owned
    CString m_strSourcePath;
    CString m_strDelim1;
    CString m_strDelim2;
};

} // namespace mapwrightclassic
