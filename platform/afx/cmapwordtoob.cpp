#include <afx/cmapwordtoob.h>

IMPLEMENT_SERIAL(CMapWordToOb, CObject, 0)

void CMapWordToOb::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar.WriteCount(static_cast<DWORD_PTR>(GetCount()));
        for (POSITION pos = GetStartPosition(); pos != nullptr;) {
            WORD key = 0;
            CObject* pOb = nullptr;
            GetNextAssoc(pos, key, pOb);
            ar << key << pOb;
        }
        return;
    }
    const DWORD_PTR nCount = ar.ReadCount();
    for (DWORD_PTR i = 0; i < nCount; ++i) {
        WORD key = 0;
        ar >> key;
        // A stored map names each key once; a repeated key would drop the
        // object read first, which nothing could then free.
        CObject* pExisting = nullptr;
        if (Lookup(key, pExisting))
            AfxThrowArchiveException(CArchiveException::genericException, ar.m_strFileName);
        SetAt(key, ar.ReadObject(nullptr));
    }
}
