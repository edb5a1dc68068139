// The converter's node kinds: start, success and failure end, action,
// service call, sub-diagram and iterator. Each has its record (kind, type
// name, drawing, label offset), its own fields, their part of the archive,
// the text dump, the find chain and the server diagram's setter.
#pragma once

#include <flowconvertmodel/cztsymbol.h>
#include <flowconvertmodel/flowconvertmodel_export.h>

#include <afx/cstring.h>

namespace flowconvert {

class FLOWCONVERTMODEL_EXPORT CZTSymStart : public CZTSymbol {
    DECLARE_SERIAL(CZTSymStart)
public:
    static const ComponentInfo s_info;
    const ComponentInfo& GetComponentInfo() override { return s_info; }
    // The label of a start node: the server diagram's name, and for a
    // node's diagram "::" and its label.
    virtual void ApplyDiagramLabel();
    void Serialize(CArchive& ar) override;
};

class FLOWCONVERTMODEL_EXPORT CZTSymEnd : public CZTSymbol {
    DECLARE_SERIAL(CZTSymEnd)
public:
    static const ComponentInfo s_info;
    const ComponentInfo& GetComponentInfo() override { return s_info; }
    void Serialize(CArchive& ar) override;
};

class FLOWCONVERTMODEL_EXPORT CZTSymEndSuccess : public CZTSymEnd {
    DECLARE_SERIAL(CZTSymEndSuccess)
public:
    static const ComponentInfo s_info;
    const ComponentInfo& GetComponentInfo() override { return s_info; }
};

class FLOWCONVERTMODEL_EXPORT CZTSymEndFailure : public CZTSymEnd {
    DECLARE_SERIAL(CZTSymEndFailure)
public:
    static const ComponentInfo s_info;
    const ComponentInfo& GetComponentInfo() override { return s_info; }
};

class FLOWCONVERTMODEL_EXPORT CZTSymAction : public CZTSymbol {
    DECLARE_SERIAL(CZTSymAction)
public:
    static const ComponentInfo s_info;
    const ComponentInfo& GetComponentInfo() override { return s_info; }
    void RegisterInDiagram() override;
    void DumpText(CString& strText) override;
    bool FindNext(FindReplaceParams& params, int nFieldAfterDescription) override;
    void Serialize(CArchive& ar) override;

    CString m_strCode;
};

class FLOWCONVERTMODEL_EXPORT CZTSymServiceCall : public CZTSymbol {
    DECLARE_SERIAL(CZTSymServiceCall)
public:
    static const ComponentInfo s_info;
    const ComponentInfo& GetComponentInfo() override { return s_info; }
    void RegisterInDiagram() override;
    void DumpText(CString& strText) override;
    bool FindNext(FindReplaceParams& params, int nFieldAfterDescription) override;
    void Serialize(CArchive& ar) override;

    CString m_strRegBusObj;
    CString m_strRegVerb;
    CString m_strRegRef;
    CString m_strCmpBusObj;
    CString m_strCmpVerb;
    CString m_strCmpRef;
};

class FLOWCONVERTMODEL_EXPORT CZTSymSubdiagram : public CZTSymbol {
    DECLARE_SERIAL(CZTSymSubdiagram)
public:
    static const ComponentInfo s_info;
    const ComponentInfo& GetComponentInfo() override { return s_info; }
    void Serialize(CArchive& ar) override;
};

class FLOWCONVERTMODEL_EXPORT CZTSymIterator : public CZTSymbol {
    DECLARE_SERIAL(CZTSymIterator)
public:
    static constexpr int kAttribute = 0;
    static constexpr int kObject = 1;

    static const ComponentInfo s_info;
    const ComponentInfo& GetComponentInfo() override { return s_info; }
    void RegisterInDiagram() override;
    void DumpText(CString& strText) override;
    bool FindNext(FindReplaceParams& params, int nFieldAfterDescription) override;
    void Serialize(CArchive& ar) override;

    int m_nType = kAttribute;
    CString m_strBusObj;
    CString m_strVariable;
};

} // namespace flowconvert
