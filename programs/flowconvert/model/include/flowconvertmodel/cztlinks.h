// The converter's link kinds: the transition (normal with a guard
// condition, or an exception with its name) and the service link.
#pragma once

#include <flowconvertmodel/cztlink.h>
#include <flowconvertmodel/flowconvertmodel_export.h>

#include <afx/cstring.h>

namespace flowconvert {

class FLOWCONVERTMODEL_EXPORT CZTLinkTransition : public CZTLink {
    DECLARE_SERIAL(CZTLinkTransition)
public:
    static const ComponentInfo s_info;
    const ComponentInfo& GetComponentInfo() override { return s_info; }
    void RegisterInDiagram() override;
    void DumpText(CString& strText) override;
    // The condition is searched only on a normal transition.
    bool FindNext(FindReplaceParams& params, int nFieldAfterDescription) override;
    void Serialize(CArchive& ar) override;

    bool m_bTransition = true;
    CString m_strCondition;
};

class FLOWCONVERTMODEL_EXPORT CZTLinkService : public CZTLink {
    DECLARE_SERIAL(CZTLinkService)
public:
    static const ComponentInfo s_info;
    const ComponentInfo& GetComponentInfo() override { return s_info; }
    // The base's set-up, then a dotted line.
    bool InitLink() override;
    void Serialize(CArchive& ar) override;
};

} // namespace flowconvert
