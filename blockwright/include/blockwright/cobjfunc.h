// CObjFunc, one call of a function block, and CObjParam, one of its
// parameters; written as call-template and with-param.
#pragma once

#include <blockwright/activitymodelhost.h>
#include <blockwright/cactivityobject.h>
#include <blockwright/cinlinks.h>

#include <afx/cmapstringtoptr.h>

namespace blockwright {

class CObjCodeUnit;
class CObjParam;
class CObjValue;

class BLOCKWRIGHT_EXPORT CObjParams : public CArray<CObjParam*, CObjParam*> {};

class BLOCKWRIGHT_EXPORT CObjFunc : public CActivityObject {
    DECLARE_DYNAMIC(CObjFunc)

public:
    CObjFunc(const CString& strId, const CString& strOwnerId, const CString& strPath, bool bIsError);

    const CString& GetPath() const { return m_strPath; }
    bool IsError() const { return m_bIsError; }
    const CString& GetDisplayName() const { return m_strDisplayName; }
    void SetDisplayName(const CString& strName) { m_strDisplayName = strName; }

    // Stores the parameter under its name. A parameter stored under that name
    // before is taken out and returned; the caller disposes of it (the graph
    // that owns it). Null when none was replaced or pParam is null.
    CObjParam* AddParam(CObjParam* pParam);
    CObjParam* FindParam(const CString& strName) const;
    void GetParams(CObjParams& params) const;
    // By the definition's parameters, in definition order; null entries for
    // definition parameters the call does not hold. Empty without definition.
    void GetInputParams(CObjParams& params) const;
    void GetOutputParams(CObjParams& params) const;
    CObjParam* GetSubGraphParam() const;
    void GetSubGraphParams(CObjParams& params) const;
    void GetSubVisibleParams(CObjParams& params) const;
    bool HasSubGraphs() const { return m_nSubGraphParams > 0; }

    bool WriteXml(xercesc::DOMDocument** ppDoc, xercesc::DOMElement* pParent, CActivityGraph* pGraph,
                  POINT origin) override;

private:
    template <class Pred> void CollectByDefinition(CObjParams& params, Pred pred) const;

    CString m_strPath;
    bool m_bIsError;
    int m_nSubGraphParams = 0;
    CString m_strDisplayName;
    CMapStringToPtr m_params;
};

class BLOCKWRIGHT_EXPORT CObjParam : public CActivityObject {
    DECLARE_DYNAMIC(CObjParam)

public:
    CObjParam(const CString& strId, const CString& strOwnerId, const CString& strBlockPath, const CString& strName,
              const CString& strType, bool bSubGraph);
    ~CObjParam() override;

    const CString& GetName() const { return m_strName; }
    const CString& GetType() const { return m_strType; }
    void SetType(const CString& strType) { m_strType = strType; }
    const CString& GetBlockPath() const { return m_strBlockPath; }
    // Takes ownership, deleting the list held before.
    void SetValue(CObjValue* pValue);
    CObjValue* GetValue() const { return m_pValue; }
    void SetInLink(const CString& strLinkId, const CString& strFromId, const CString& strFromType)
    {
        m_inLink.SetLink(strLinkId, strFromId, strFromType);
    }
    const CInLinks& GetInLink() const { return m_inLink; }

    bool IsSubGraph() const { return m_bSubGraph; }
    bool HasSubGraph() const { return m_pSubGraph != nullptr; }
    CObjCodeUnit* GetSubGraph() const { return m_pSubGraph; }
    // Attaches a sub-activity to a sub-graph parameter; otherwise nothing.
    void SetSubGraph(CObjCodeUnit* pCodeUnit);
    // The definition of this parameter; false when the library lacks it.
    bool GetFuncParam(FuncParamInfo& info) const;
    // The type and the reference the document gives the parameter: the type
    // of the linked source where the definition allows it, else its own; the
    // link's other end, "" when none.
    void GetWrittenLink(CActivityGraph* pGraph, CString& strType, CString& strRefVar) const;

    bool WriteXml(xercesc::DOMDocument** ppDoc, xercesc::DOMElement* pParent, CActivityGraph* pGraph,
                  POINT origin) override;

private:
    CString m_strName;
    CString m_strType;
    bool m_bSubGraph;
    CObjCodeUnit* m_pSubGraph = nullptr;
    CString m_strBlockPath;
    CInLinks m_inLink;
    CObjValue* m_pValue = nullptr;
};

} // namespace blockwright
