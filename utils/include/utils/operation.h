// Map operations: COperationBase with its attribute path record, the seven
// operation kinds, their validity rules, and the owning list COperations.
#pragma once

#include <utilscore/utilscore_export.h>
// The earlier generation has no identity operation and no verb paths.
#if !SUITE_EARLIER_GENERATION
#include <utils/emapdirection.h>
#endif

#include <afx/carray.h>
#include <afx/cstring.h>
#include <afx/cstringarray.h>

class UTILSCORE_EXPORT COperationBase {
public:
    // One attribute of one map variable: "variable.attribute[.part...]".
    class UTILSCORE_EXPORT BOAttrPath {
    public:
#if !SUITE_EARLIER_GENERATION
        static const char g_VerbPostfix[]; // "[Verb]"
#endif

        BOAttrPath();
        BOAttrPath(const BOAttrPath& other);
        BOAttrPath& operator=(const BOAttrPath& other);
        // All kind flags off, texts empty, both validity flags on.
        void Empty();

#if SUITE_EARLIER_GENERATION
        // Before the first "."; empty when there is none.
        CString GetBOVarName();
        // After the first "."; the whole path when there is none.
        CString GetAttrName();
        // GetBOVarName without its first three characters.
        CString GetBOTypeName();
#else
        CString GetBOVarName() const;
        CString GetAttrName() const;
        CString GetLabel() const;
        CString GetFullLabel() const;
        CString GetUniqueIdentifier() const;
        static CString MakeUniqueIdentifer(const CString& strPath, bool bVerb);
        static bool IsVerbIdentifier(const CString& strIdentifier);
        static CString GetPathFromIdentifier(const CString& strIdentifier);
        bool operator==(const CString& strIdentifier) const;
        bool operator!=(const CString& strIdentifier) const;
#endif
        bool operator!=(const BOAttrPath& other) const;
        // True when both validity flags are set; else appends 7101/7102 to pErrors.
        bool IsValidPath(CStringArray* pErrors) const;
        bool IsErrorFatal() const
        {
            return !IsValidPath(nullptr);
        }

        bool m_bTempVar = false;
        bool m_bBusObj = false;
        bool m_bMultiple = false;
#if !SUITE_EARLIER_GENERATION
        bool m_bVerb = false;
#endif
        CString m_strAttrType;
        CString m_strPath;
        bool m_bValid1 = true;
        bool m_bValid2 = true;
    };

    COperationBase();
    COperationBase(const COperationBase& other);
    COperationBase& operator=(const COperationBase& other);
    virtual ~COperationBase();
    virtual void DebugDump() const;
    // Collects every rule's message into pErrors (may be null); same verdict either way.
    virtual bool IsValidOperation(CStringArray* pErrors) const;
    // Whether an invalid operation cannot be kept.
    virtual bool IsErrorFatal() const;
    // Sets a negative execution order to 1; returns the validity.
    virtual bool CorrectOperation();
    virtual const CString& GetOperationName() const
    {
        return m_strOperationName;
    }

#if SUITE_EARLIER_GENERATION
    // The destination's attribute (the label of its diagram node).
    CString GetDestinationName() const
    {
        return BOAttrPath(m_destination).GetAttrName();
    }
#else
    CString GetLabel() const;
    CString GetDestinationName() const
    {
        return m_destination.GetLabel();
    }
    CString GetUniqueIdentifier() const
    {
        return m_destination.GetUniqueIdentifier();
    }
#endif

    bool m_bAutoUpgrade = false;
    int m_nExecutionOrder = -1;
    int m_nDisplayOrder = 0;
    CString m_strBusObjVersion;
    CString m_strComment;
    CString m_strReferencedCode;
    CArray<BOAttrPath, const BOAttrPath&> m_sources;
    BOAttrPath m_destination;
    int m_nUniqueId = 0;

protected:
    explicit COperationBase(UINT nNameId);
    void Copy(const COperationBase& other);
    virtual void DebugDumpPath(const BOAttrPath& path) const;
    bool IsValidBase(CStringArray* pErrors) const;
    CString m_strOperationName;
};

class UTILSCORE_EXPORT COperationCopy : public COperationBase {
public:
    COperationCopy();
    COperationCopy(const COperationCopy& other) = default;
    COperationCopy& operator=(const COperationCopy& other) = default;
    ~COperationCopy() override;
    void DebugDump() const override;
    bool IsValidOperation(CStringArray* pErrors) const override;
    bool IsErrorFatal() const override;
    bool CorrectOperation() override;
};

class UTILSCORE_EXPORT COperationJoin : public COperationBase {
public:
    COperationJoin();
    COperationJoin(const COperationJoin& other);
    COperationJoin& operator=(const COperationJoin& other);
    ~COperationJoin() override;
    void DebugDump() const override;
    bool IsValidOperation(CStringArray* pErrors) const override;
    bool IsErrorFatal() const override;
    bool CorrectOperation() override;

    CStringArray m_delimiters;
};

class UTILSCORE_EXPORT COperationSplit : public COperationBase {
public:
    COperationSplit();
    COperationSplit(const COperationSplit& other) = default;
    COperationSplit& operator=(const COperationSplit& other) = default;
    ~COperationSplit() override;
    void DebugDump() const override;
    bool IsValidOperation(CStringArray* pErrors) const override;
    bool IsErrorFatal() const override;
    bool CorrectOperation() override;

    int m_nSplitIndex = 0;
    CString m_strSeparator;
};

class UTILSCORE_EXPORT COperationSubMap : public COperationBase {
public:
    COperationSubMap();
    COperationSubMap(const COperationSubMap& other) = default;
    COperationSubMap& operator=(const COperationSubMap& other) = default;
    ~COperationSubMap() override;
    void DebugDump() const override;
    bool IsValidOperation(CStringArray* pErrors) const override;
    bool IsErrorFatal() const override;
    bool CorrectOperation() override;

    CString m_strSubMapType;
    CString m_strSubMapName;
    CString m_strSubMapCond;
};

class UTILSCORE_EXPORT COperationCustom : public COperationBase {
public:
    COperationCustom();
    COperationCustom(const COperationCustom& other) = default;
    COperationCustom& operator=(const COperationCustom& other) = default;
    ~COperationCustom() override;
    void DebugDump() const override;
};

class UTILSCORE_EXPORT COperationSetValue : public COperationBase {
public:
    COperationSetValue();
    COperationSetValue(const COperationSetValue& other) = default;
    COperationSetValue& operator=(const COperationSetValue& other) = default;
    ~COperationSetValue() override;
    void DebugDump() const override;
    bool IsValidOperation(CStringArray* pErrors) const override;
    bool IsErrorFatal() const override;
    bool CorrectOperation() override;

    bool m_bValueIsString = false;
    CString m_strValue;
};

#if !SUITE_EARLIER_GENERATION
class UTILSCORE_EXPORT COperationIdentity : public COperationBase {
public:
    COperationIdentity();
    COperationIdentity(const COperationIdentity& other) = default;
    COperationIdentity& operator=(const COperationIdentity& other) = default;
    ~COperationIdentity() override;
    void DebugDump() const override;
    bool IsValidOperation(CStringArray* pErrors) const override;
    bool IsErrorFatal() const override;
    bool CorrectOperation() override;

    CString m_strRelationshipName;
    CString m_strParticipantName;
    EMapDirection m_eDirection;
};
#endif

// Owns its operations: RemoveAll and the destructor delete them.
class UTILSCORE_EXPORT COperations : public CArray<COperationBase*, COperationBase*> {
public:
    COperations();
    ~COperations() override;
    virtual void RemoveAll();
    void DebugDump() const;
    void SortByExecOrder();
    void SortByDisplayOrder();
#if !SUITE_EARLIER_GENERATION
    void SortByDestinationPath();
#endif
    // Each takes two pointers to elements of the array (COperationBase**).
    static int CompareByExecOrder(const void* p1, const void* p2);
    static int CompareByDisplayOrder(const void* p1, const void* p2);
#if !SUITE_EARLIER_GENERATION
    static int CompareByDestinationPath(const void* p1, const void* p2);
#endif
};
