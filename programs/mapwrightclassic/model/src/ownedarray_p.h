// An object array of the map's own objects as the archive is to see it: the
// class and data of a CObArray met for the first time (its count, then each
// element), each element written as MapLoadContext::WriteOwned writes it.
// Every window, link, verb description and input is owned by one array,
// so none needs the archive's table of the objects it wrote.
#pragma once

#include <mapwrightclassicmodel/maploadcontext.h>

#include <afx/carchive.h>
#include <afx/cobarray.h>

#include <cstddef>
#include <type_traits>

namespace mapwrightclassic {

// Elements: a CObArray, or a std::vector of pointers to CObject classes.
template <class Elements> class OwnedArrayOut : public CObject {
public:
    explicit OwnedArrayOut(const Elements& elements) : m_elements(elements) {}
    CRuntimeClass* GetRuntimeClass() const override { return RUNTIME_CLASS(CObArray); }
    void Serialize(CArchive& ar) override
    {
        if constexpr (std::is_same_v<Elements, CObArray>) {
            ar.WriteCount(static_cast<DWORD_PTR>(m_elements.GetSize()));
            for (INT_PTR i = 0; i < m_elements.GetSize(); ++i)
                MapLoadContext::WriteOwned(ar, m_elements.GetAt(i));
        } else {
            ar.WriteCount(static_cast<DWORD_PTR>(m_elements.size()));
            for (const auto* p : m_elements)
                MapLoadContext::WriteOwned(ar, p);
        }
    }

private:
    const Elements& m_elements;
};

} // namespace mapwrightclassic
