// CCnvMapDOM: converts the map of a native map document into the XML map
// document (root NativeMap): Header, DLMInfo with its properties, method,
// parameter references and the server diagram, GUIBody with the business
// object windows and the operations, and Messages. It reads the map model
// and what it is told of the server's map object (ConversionInput), never
// a window: the caller hands the windows' rectangles in.
#pragma once

#include <mapwrightclassicconvert/mapwrightclassicconvert_export.h>

#include <afx/crect.h>
#include <afx/cstring.h>
#include <utilsprior/ztmapdomdocbase.h>

#include <functional>
#include <map>
#include <vector>

namespace srvlink {
class CRZOrrisantMap;
}

namespace mapwrightclassic {

class CNativeMapModel;
class CObjMapBODef;
class CObjMapBODefAttr;

// What one conversion reads besides the model.
struct MAPWRIGHTCLASSICCONVERT_EXPORT ConversionInput {
    struct Parameter {
        CString name;
        long number = 0;
        CString type;
        CString version;
    };
    CString title; // the document's title: the root's Name
    CString mapName;
    CString mapVersion;
    CString methodName;
    std::vector<Parameter> inputs;
    std::vector<Parameter> outputs;
    CNativeMapModel* pModel = nullptr;
    // The rectangle of window i in its canvas's client coordinates; without
    // it the rectangle the model stores.
    std::function<CRect(size_t)> windowRect;
    // Only the selected attribute's action node (the code view's "this
    // action only").
    bool bSingleAction = false;
    const CObjMapBODefAttr* pSelected = nullptr;
    // The messages of a failed check of the mapping actions (the document
    // shows them); the diagram is then left without its nodes.
    std::function<void(const std::vector<UINT>&)> reportCheck;

    // The name, version, method and parameters of the server's map object.
    void TakeNativeMap(const srvlink::CRZOrrisantMap& map);
};

class MAPWRIGHTCLASSICCONVERT_EXPORT CCnvMapDOM : public utilsprior::CZTMapDOMDocBase {
public:
    using DOM_Element = utilsprior::DOM_Element;
    CCnvMapDOM();
    ~CCnvMapDOM() override;
    CString GetDTD() override { return CZTMapDOMDocBase::GetDTD(); }

    // Builds (or rebuilds in place) the whole document. Always true; whether
    // the diagram was written whole is DiagramComplete().
    bool ConvertMap(const ConversionInput& input);
    bool DiagramComplete() const { return m_bDiagramComplete; }

    static const char* GetOperationTag(LONG nKind);
    static CString StripIndexSuffix(const CString& path);
    // The Java declaration of a temporary variable: "%s %s%s;\n" with
    // "=null" for String, "=0" for int, "=(float)0.0" for float.
    static CString TempVarDeclaration(const CString& type, const CString& name);

private:
    using ActionMap = std::map<CString, DOM_Element>;
    using VerbList = std::vector<DOM_Element>;

    DOM_Element NewElement(const char* pszTag);
    void InsertOrReplace(DOM_Element parent, DOM_Element child, const char* pszTag);
    void SetGUIBody(const ConversionInput& in, DOM_Element body, ActionMap& actions, VerbList& verbs);
    void AddBusObjAttrs(const ConversionInput& in, CObjMapBODef& def, DOM_Element tmpParent, DOM_Element ops,
                        ActionMap& actions, DOM_Element verbAttrs, const CString& path, VerbList& verbs);
    DOM_Element AddOperation(const CObjMapBODefAttr& dst, const CObjMapBODefAttr* pSrc, DOM_Element ops);
    void AddBOPath(DOM_Element parent, const CObjMapBODefAttr& attr);
    void SetDLMInfo(const ConversionInput& in, DOM_Element dlm, ActionMap& actions, VerbList& verbs);
    void SetProperties(const ConversionInput& in, DOM_Element parent);
    bool GenerateMapDiagram(const ConversionInput& in, DOM_Element model, ActionMap& actions, VerbList& verbs);
    void AddDiagramNode(DOM_Element parent, DOM_Element ref, int n, int e, const CString& code, const CString& label,
                        const CObjMapBODefAttr* pAttr);

    bool m_bDiagramComplete = false;
};

} // namespace mapwrightclassic
