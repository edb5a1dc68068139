// CGlobalVariables: the variables every activity of the session may use
// without declaring them (business object variables, simple variables, the
// execution context). One store per process, owned by the session profile.
#pragma once

#include <blockwright/blockwright_export.h>

#include <afx/carray.h>
#include <afx/cstring.h>

namespace blockwright {

class CImageList;

class BLOCKWRIGHT_EXPORT CGlobalVariables {
public:
    struct CGlobalVar {
        CString m_strName;
        CString m_strType;
        int m_nKind = 0; // 17 simple, 19 business object (ObjType codes)
    };

    static constexpr int KIND_SIMPLE = 17;
    static constexpr int KIND_BUSOBJ = 19;

    CGlobalVariables();
    CGlobalVariables(const CGlobalVariables&) = delete;
    CGlobalVariables& operator=(const CGlobalVariables&) = delete;
    ~CGlobalVariables();

    // Index of the entry of exactly that name, or -1.
    int Find(const CString& strName) const;
    // The entry at an index, or null outside 0..count-1.
    CGlobalVar* GetAt(int nIndex) const;
    int GetCount() const { return static_cast<int>(m_vars.GetSize()); }
    CGlobalVar* Lookup(const CString& strName) const;
    // Adds the variable, or changes type and kind of the one of that name in place.
    void AddSimpleVar(const CString& strName, const CString& strType);
    void AddBusObjVar(const CString& strName, const CString& strType);
    // True and the type when the variable exists with that kind; else false, out unchanged.
    bool GetSimpleVarType(const CString& strName, CString& strType) const;
    bool GetBusObjVarType(const CString& strName, CString& strType) const;
    bool Delete(const CString& strName);
    bool RemoveAll();

private:
    void AddVar(const CString& strName, const CString& strType, int nKind);
    bool GetVarType(const CString& strName, int nKind, CString& strType) const;

    CArray<CGlobalVar*, CGlobalVar*> m_vars;
    [[maybe_unused]] CImageList* m_pImageList = nullptr; // the library pane fills its own; kept for the layout
};

} // namespace blockwright
