#include <afx/cobarray.h>

IMPLEMENT_SERIAL(CObArray, CObject, 0)

void CObArray::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar.WriteCount(static_cast<DWORD_PTR>(GetSize()));
        for (CObject* pOb : m_data)
            ar << pOb;
        return;
    }
    // Grow while reading so that a damaged count cannot claim all memory.
    const DWORD_PTR nCount = ar.ReadCount();
    m_data.clear();
    for (DWORD_PTR i = 0; i < nCount; ++i)
        m_data.push_back(ar.ReadObject(nullptr));
}
