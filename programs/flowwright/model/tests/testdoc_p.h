// Template documents for the tests: diagrams stored by hand as the diagram
// writer stores them (a main diagram with its start, sub-diagram nodes and
// nested diagrams, each with its layout), and the texts of elements.
#pragma once

#include <flowwrightmodel/cdiagrampath.h>
#include <flowwrightmodel/czttemplatedom.h>

#include <string>
#include <vector>

class CStringArray;

namespace flowwrighttest {

using Strings = std::vector<std::string>;
// The texts of a string array.
Strings Names(const CStringArray& names);

// A node of a stored diagram: its start (uid, label) or a sub-diagram node
// (uid, label, the path of its diagram).
struct StoredNode {
    bool bStart = false;
    long nUID = 0;
    const char* pszLabel = "";
    const char* pszDiagramRef = "";
};

// Adds the Diagram and the GUIDiagram of a path to its scenario.
void AddDiagramPair(flowwright::CZTTemplateDOM& doc, const flowwright::CDiagramPath& path,
                    const std::vector<StoredNode>& nodes = {});
// Parses a text into the document (without validation); false when it fails.
bool LoadText(flowwright::CZTTemplateDOM& doc, const std::string& text);
// The text of the element at the path below the root ("" when missing).
std::string TextAt(flowwright::CZTTemplateDOM& doc, const char* pszPath);
// An attribute of the element at the path below the root.
std::string AttributeAt(flowwright::CZTTemplateDOM& doc, const char* pszPath, const char* pszName);
// The tags of the element children of the element at the path.
std::vector<std::string> ChildTags(flowwright::CZTTemplateDOM& doc, const char* pszPath);
// The printed document without the DTD, after the declaration line.
std::string PrintedBody(flowwright::CZTTemplateDOM& doc);

} // namespace flowwrighttest
