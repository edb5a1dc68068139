// Map variables: CBusObjBase and its roles input (CBusObjIn), output
// (CBusObjOut) and temporary (CBusObjTmp), and the owning list CBusObjs.
#pragma once

#include <utilscore/utilscore_export.h>

#include <afx/carray.h>
#include <afx/cstring.h>
#include <win/wintypes.h>

class UTILSCORE_EXPORT CBusObjBase {
public:
    CBusObjBase();
    CBusObjBase(const CBusObjBase& other);
    CBusObjBase& operator=(const CBusObjBase& other);
    virtual ~CBusObjBase();
    virtual void DebugDump() const;
    virtual bool IsValidBusObj() const { return m_bValid; }

    int m_nIndex = 0;
    CString m_strBOType;
    CString m_strVarName;
    CString m_strVersion;
    bool m_bValid = true;
    RECT m_rect{0, 0, 0, 0}; // screen rectangle: left, top, right, bottom

protected:
    void Copy(const CBusObjBase& other);
};

class UTILSCORE_EXPORT CBusObjIn : public CBusObjBase {
public:
    CBusObjIn() = default;
    CBusObjIn(const CBusObjIn& other) = default;
    CBusObjIn& operator=(const CBusObjIn& other) = default;
    ~CBusObjIn() override;
    void DebugDump() const override;
};

class UTILSCORE_EXPORT CBusObjOut : public CBusObjBase {
public:
#if SUITE_EARLIER_GENERATION
    // One verb attribute of the earlier generation: its code becomes an action
    // node of the server diagram, whose id the attribute keeps (0: no code).
    class UTILSCORE_EXPORT VerbAttr {
    public:
        CString m_strCode;
        CString m_strComment;
        CString m_strPath;
        int m_nUniqueId = 0;
    };

    CBusObjOut();
    CBusObjOut(const CBusObjOut& other);
    // Copies the common fields and makes the verb attribute list equal to the source's.
    CBusObjOut& operator=(const CBusObjOut& other);
#else
    CBusObjOut() = default;
    CBusObjOut(const CBusObjOut& other) = default;
    CBusObjOut& operator=(const CBusObjOut& other) = default;
#endif
    ~CBusObjOut() override;
    void DebugDump() const override;

#if SUITE_EARLIER_GENERATION
    CArray<VerbAttr, const VerbAttr&> m_verbAttrs;
#endif
};

class UTILSCORE_EXPORT CBusObjTmp : public CBusObjBase {
public:
    // One attribute of a temporary variable.
    class UTILSCORE_EXPORT TmpVarAttr {
    public:
        int m_nIndex = 0;
        CString m_strAttrType;
        CString m_strName;
    };

    CBusObjTmp();
    CBusObjTmp(const CBusObjTmp& other);
    // Copies the common fields and makes the attribute list equal to the source's.
    CBusObjTmp& operator=(const CBusObjTmp& other);
    ~CBusObjTmp() override;
    void DebugDump() const override;

    CArray<TmpVarAttr, const TmpVarAttr&> m_attrs;
};

// Owns its variables: RemoveAll and the destructor delete them.
class UTILSCORE_EXPORT CBusObjs : public CArray<CBusObjBase*, CBusObjBase*> {
public:
    CBusObjs();
    ~CBusObjs() override;
    virtual void RemoveAll();
    void DebugDump() const;
};
