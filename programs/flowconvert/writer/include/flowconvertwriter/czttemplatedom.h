// CZTTemplateDOMBase and CZTTemplateDOM: the converter's writer of the
// earlier collaboration template document (root CollabTemplate, the earlier
// document type of Utilsprior). The base makes the root and header, adds and
// finds scenarios and diagrams, writes fonts and converts transaction
// levels; the document writes the template section, the scenarios, each
// diagram's display and model parts, and at the end renumbers every node
// and link of the template and writes the identifier and comment side
// files.
#pragma once

#include <flowconvertwriter/flowconvertwriter_export.h>
#include <flowconvertwriter/templatedata.h>

#include <utilsprior/zttemplatedomdocbase.h>

#include <afx/cstring.h>

#include <functional>
#include <map>
#include <utility>
#include <vector>

class CODComponent;
struct CODFont;

namespace flowconvert {

using utilsprior::DOM_Element;
using utilsprior::DOM_Node;

class CScnEditModel;
class CZTLink;
class CZTSymbol;

class FLOWCONVERTWRITER_EXPORT CZTTemplateDOMBase : public utilsprior::CZTTemplateDOMDocBase {
public:
    CZTTemplateDOMBase();
    ~CZTTemplateDOMBase() override;

    // The root (a new document when none is held, else the root emptied)
    // with its name, versions and header.
    DOM_Element CreateDocument(const CString& strName);
    static CString GetGUIName(const CString& strPath);
    static CString StripGUIName(const CString& strGUIName);
    // Appends a scenario; false after message 33603 when one of that name exists.
    bool AddScenario(const CString& strName, const CString& strDescription, const CString& strDefinitions);
    DOM_Element LocateScenario(const CString& strName, bool bReport);
    // The model Diagram and the GUIDiagram of a diagram path.
    DOM_Element FindModelDiagram(const CString& strPath, bool bReport);
    DOM_Element FindGUIDiagram(const CString& strPath, bool bReport);
    DOM_Element AddGUIFont(DOM_Element parent, const CODFont& font);
    // "Minimal Effort" to "Minimum" and so on; any other text "None" after message 33602.
    CString ConvertTransactionLevel(const CString& strLevel);

protected:
    DOM_Element Root() const;
    void AddHeader(DOM_Element parent, const char* pszTitle);
};

class FLOWCONVERTWRITER_EXPORT CZTTemplateDOM : public CZTTemplateDOMBase {
public:
    CZTTemplateDOM();
    ~CZTTemplateDOM() override;

    // Starts the document for the template: root, header, template
    // definition, an empty scenario list and the messages. Always true.
    bool CreateTemplateDocument(const TemplateData& data);
    // Writes a diagram's display part and model part into its scenario.
    bool StoreDiagram(const DiagramData& diagram, CScnEditModel& model);
    // Gives every node and link of the template a number of one running
    // counter and rewrites every reference to it; writes the side files
    // (an empty path: not written).
    void RenumberIds(const CString& strIdPath, const CString& strCommentPath);

    // The scenario of a triggering event: the one whose key is "port.verb".
    static CString FindTriggeredScenario(const TemplateData& data, const CString& strPort, const CString& strVerb);
    // Each maximal run of digits that a table holds replaced by its new
    // number; the count of replacements.
    static int ReplaceIdsInText(CString& strText, const std::map<long, long>& table);

    // Where the passes' progress goes (the main frame's status line); none by default.
    std::function<void(const CString&)> m_progress;

private:
    struct Renumbering;
    void WriteTemplateDefinition(DOM_Element root, const TemplateData& data);
    void WriteGUIComponents(CODComponent* pContainer, DOM_Element nodes, DOM_Element links, DOM_Element texts,
                            const DiagramData& diagram);
    void WriteNodeGUI(DOM_Element nodes, CZTSymbol* pSymbol, const DiagramData& diagram);
    void WriteLinkGUI(DOM_Element links, CZTLink* pLink);
    void WriteNodeLinkGUI(DOM_Element parent, CODComponent* pComp);
    void WriteModelComponents(CODComponent* pContainer, DOM_Element nodes, DOM_Element links,
                              const DiagramData& diagram);
    void WriteModelNode(DOM_Element nodes, CZTSymbol* pSymbol, const DiagramData& diagram);
    void WriteModelLink(DOM_Element links, CZTLink* pLink);
    static CString GetSubdiagramPath(const DiagramData& diagram, CZTSymbol* pSymbol);

    bool MapDiagramPath(const CString& strPath, const Renumbering& numbers, CString& strMapped);
    void RenumberScenario(DOM_Element scenario, Renumbering& numbers, const CString& strCommentPath);
    void WriteIdFile(const CString& strPath, const std::vector<std::pair<long, long>>& reverse);
};

} // namespace flowconvert
