// The symbol kinds of a Flowwright diagram other than the decision: start,
// the ends, break, action, service call, join, sub-diagram, iterator and
// split. Each has its record (kind, type name, drawing, label offset), its
// port attributes, its colouring and its own data in the dump, the find and
// replace pass and the archive form.
#pragma once

#include <flowwrightmodel/cztsymbol.h>
#include <flowwrightmodel/flowwrightmodel_export.h>

#include <afx/cstring.h>

namespace flowwright {

// A forward declaration is enough here because the class is used below just as a pointer; code
// that calls through that pointer must include cztlink.h.
class CZTLink;

// Search fields of the kinds beyond label and description.
enum EKindSearchField : int {
    // These numbers are shared by the symbol and link kinds, so a new field needs a number of its
    // own. FindNext receives the field that follows the description as an int, and the enum
    // converts to it implicitly.
    kSearchCodeFragment = 3,
    kSearchGuardCondition = 4,
    kSearchAttributeObject = 5,
    kSearchIteratorVariable = 6,
    kSearchRegularBusObj = 7,
    kSearchCompensatingBusObj = 8,
    kSearchBusObjObject = 9,
    kSearchLoopStart = 10,
    kSearchLoopCondition = 11,
    kSearchLoopIncrement = 12,
    kSearchDecisionEnd = 13
};

class FLOWWRIGHTMODEL_EXPORT CZTSymStart : public CZTSymbol {
    // Reading an archive creates the object through its default constructor, so a constructor with
    // arguments added here would also need an explicit default one.
    DECLARE_SERIAL(CZTSymStart)
public:
    // Hides the base's record of the same name. Code holding a base pointer must go through the
    // virtual GetComponentInfo() to get the record of the actual kind.
    static const ComponentInfo s_info;
    const ComponentInfo& GetComponentInfo() override { return s_info; }
    // Runs for a new symbol and again after reading, so it must be repeatable and must not rely on
    // attributes set earlier.
    void SetupPorts() override;
    void ApplyColors() override;
    void Serialize(CArchive& ar) override;

    int m_nCorrelationInit = 0;
    // Order and duplicates count when two lists are compared, since this is a plain vector.
    // ReadPairList leaves the list as it was on a stored count of 0, so a reused object could keep
    // old pairs.
    CCorrelationAttributeArray m_correlation;
};

// The base of the two ends; not painted.
class FLOWWRIGHTMODEL_EXPORT CZTSymEnd : public CZTSymbol {
    DECLARE_SERIAL(CZTSymEnd)
public:
    static const ComponentInfo s_info;
    const ComponentInfo& GetComponentInfo() override { return s_info; }
    // Both derived ends inherit this port set-up, so a change here alters which links success and
    // failure ends accept.
    void SetupPorts() override;
    void Serialize(CArchive& ar) override;
};

class FLOWWRIGHTMODEL_EXPORT CZTSymEndSuccess : public CZTSymEnd {
    DECLARE_SERIAL(CZTSymEndSuccess)
public:
    static const ComponentInfo s_info;
    const ComponentInfo& GetComponentInfo() override { return s_info; }
    // Needed for painting: the version inherited through CZTSymEnd is CZTSymbol's empty one.
    void ApplyColors() override;
    void Serialize(CArchive& ar) override;
};

class FLOWWRIGHTMODEL_EXPORT CZTSymEndFailure : public CZTSymEnd {
    DECLARE_SERIAL(CZTSymEndFailure)
public:
    static const ComponentInfo s_info;
    const ComponentInfo& GetComponentInfo() override { return s_info; }
    void ApplyColors() override;
    void Serialize(CArchive& ar) override;
};

// Derives from CZTSymbol directly, so a cast to CZTSymEnd does not match a break.
class FLOWWRIGHTMODEL_EXPORT CZTSymBreak : public CZTSymbol {
    DECLARE_SERIAL(CZTSymBreak)
public:
    static const ComponentInfo s_info;
    const ComponentInfo& GetComponentInfo() override { return s_info; }
    void SetupPorts() override;
    void ApplyColors() override;
    void Serialize(CArchive& ar) override;
};

class FLOWWRIGHTMODEL_EXPORT CZTSymAction : public CZTSymbol {
    DECLARE_SERIAL(CZTSymAction)
public:
    enum { kFragmentActivity = 1 }; // any other value: Java
    static const ComponentInfo s_info;
    const ComponentInfo& GetComponentInfo() override { return s_info; }
    void SetupPorts() override;
    void ApplyColors() override;
    void DumpText(CString& strText) override;
    bool FindNext(FindReplaceParams& params, int nFieldAfterDescription) override;
    void Serialize(CArchive& ar) override;

    CString m_strCodeFragment;
    // Test against kFragmentActivity rather than for a Java value: 0 and 2 both mean Java, and a
    // new action starts as an activity.
    int m_nFragmentKind = kFragmentActivity;
};

class FLOWWRIGHTMODEL_EXPORT CZTSymIterator : public CZTSymbol {
    DECLARE_SERIAL(CZTSymIterator)
public:
    enum { kTypeAttribute = 0, kTypeBusObj = 1, kTypeLoop = 2 };
    static const ComponentInfo s_info;
    const ComponentInfo& GetComponentInfo() override { return s_info; }
    void SetupPorts() override;
    void ApplyColors() override;
    // DumpText is not overridden along with this, so the iterator's dump is the inherited one.
    bool FindNext(FindReplaceParams& params, int nFieldAfterDescription) override;
    void Serialize(CArchive& ar) override;

    int m_nType = kTypeAttribute;
    CString m_strIteratorVariable;
    CString m_strObject;
    CString m_strStart;
    CString m_strCondition;
    CString m_strIncrement;
};

class FLOWWRIGHTMODEL_EXPORT CZTSymServiceCall : public CZTSymbol {
    DECLARE_SERIAL(CZTSymServiceCall)
public:
    enum { kCallSync = 0, kCallOutbound = 1, kCallInbound = 2 };
    // The unused state is -1, outside the range 0 to 2, so check for it before using the value as
    // an index.
    enum { kTimeOutConstant = 0, kTimeOutParameter = 1, kTimeOutVariable = 2, kTimeOutNotUsed = -1 };
    static const ComponentInfo s_info;
    const ComponentInfo& GetComponentInfo() override { return s_info; }
    void SetupPorts() override;
    void ApplyColors() override;
    void DumpText(CString& strText) override;
    bool FindNext(FindReplaceParams& params, int nFieldAfterDescription) override;
    void Serialize(CArchive& ar) override;

    // The service link the symbol hangs on, or null.
    CZTLink* GetServiceLink() const;
    // This text belongs to the service link and is separate from the symbol's own GetLabel().
    CString GetLinkLabel() const;
    void SetLinkLabel(const CString& strLabel);
    // The link's arrow ends by the kind of call.
    void UpdateLinkArrows();
    // Outlined in the disconnected-link colour.
    void ShowDisconnected();

    // Assigning this field runs no code, so the arrows keep their old ends until
    // UpdateLinkArrows() is called.
    int m_nCallKind = kCallSync;
    CString m_strRegBusObj;
    CString m_strRegVerb;
    CString m_strRegPort;
    // Kept as text because it can hold a constant or name a parameter or variable, depending on
    // m_nWaitTimeOutType. A new call has "0" here with type -1, which means no time-out, not a
    // time-out of zero.
    CString m_strWaitTimeOut = "0";
    int m_nWaitTimeOutType = kTimeOutNotUsed;
    CString m_strCmpBusObj;
    CString m_strCmpVerb;
    CString m_strCmpPort;
    int m_nCorrelationInit = 0;
    CCorrelationAttributeArray m_correlation;

private:
    // The fill is not a parameter, so callers can vary just the outline.
    void Paint(DWORD lineColor);
};

// Has no search pass of its own; find and replace uses the one inherited from CZTSymbol.
class FLOWWRIGHTMODEL_EXPORT CZTSymSubdiagram : public CZTSymbol {
    DECLARE_SERIAL(CZTSymSubdiagram)
public:
    static const ComponentInfo s_info;
    const ComponentInfo& GetComponentInfo() override { return s_info; }
    void SetupPorts() override;
    void ApplyColors() override;
    void Serialize(CArchive& ar) override;
};

class FLOWWRIGHTMODEL_EXPORT CZTSymSplit : public CZTSymbol {
    DECLARE_SERIAL(CZTSymSplit)
public:
    static const ComponentInfo s_info;
    const ComponentInfo& GetComponentInfo() override { return s_info; }
    void SetupPorts() override;
    void ApplyColors() override;
    bool FindNext(FindReplaceParams& params, int nFieldAfterDescription) override;
    void Serialize(CArchive& ar) override;

    int m_nMode = 0;
};

// The empty DumpText does not call the base, so a join's label and description stay out of the
// dump as well.
class FLOWWRIGHTMODEL_EXPORT CZTSymJoin : public CZTSymbol {
    DECLARE_SERIAL(CZTSymJoin)
public:
    static const ComponentInfo s_info;
    const ComponentInfo& GetComponentInfo() override { return s_info; }
    void SetupPorts() override;
    void ApplyColors() override;
    // The join adds nothing to the dump.
    void DumpText(CString& /*strText*/) override {}
    // Independent of the dump: text found in this pass need not appear there.
    bool FindNext(FindReplaceParams& params, int nFieldAfterDescription) override;
    void Serialize(CArchive& ar) override;

    int m_nMode = 0;
    CString m_strText1;
    CString m_strText2;
    CString m_strText3;
};

} // namespace flowwright
