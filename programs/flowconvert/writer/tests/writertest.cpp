// The writer tests' template and helpers.
#include "writertest_p.h"

#include <utils/resmodule.h>

#include <sstream>

namespace flowconvertwritertest {

using namespace flowconvert;

// Supplies the sample template, its diagrams and the path and resource helpers used by the
// writer's tests. A test takes the diagrams from OrderFlowDiagrams, may alter them, and passes
// them to WriteOrderFlow, which adds the template data itself. Diagrams of one scenario must stand
// together with the main one first, because the scenario is created from the first diagram of its
// group.
std::string FixturePath(const char* pszName)
{
    return std::string(FLOWCONVERT_FIXTURES) + "/" + pszName;
}

std::string ModelFixturePath(const char* pszName)
{
    return std::string(FLOWCONVERT_MODEL_FIXTURES) + "/" + pszName;
}

std::string WriterString(unsigned int nID)
{
    static constexpr CResModule kWriterResources("FlowconvertWriterRes.dll");
    // The text is copied into the returned string, so callers hold nothing of the resource module.
    return kWriterResources.LoadString(nID).GetString();
}

TemplateData OrderFlowData()
{
    TemplateData data;
    data.strName = "OrderFlow";
    data.strDescription = "Takes orders in";
    data.strPackage = "orders";
    data.strTransactionLevel = "Minimal Effort";
    data.properties = {{"ClassName", "Other", "ignored"}, {"Retries", "3", "How often a call is tried"}};
    data.strImports = "java.util.*;\r\njava.io.*;";
    data.strDeclaration = "int nCount = 0;";
    data.ports = {{"Order", "SampleOrder", {"Create", "Update"}}, {"OrderLine", "SampleOrderLine", {"Create"}}};
    // "OrderLine.Create" contains "Order" and "Create": only its own port takes it.
    data.triggers = {{"OrderLine.Create", "Update"}, {"Order.Create", "Create"}, {"Order.Update", "Update"}};
    data.strMessages = "10\tOrder rejected";
    return data;
}

namespace {

StoredDiagram Read(const std::string& path, const char* pszScenario, const char* pszPath, const char* pszName,
                   long nUID, bool bMain)
{
    StoredDiagram diagram;
    diagram.data.strScenario = pszScenario;
    diagram.data.strPath = pszPath;
    diagram.data.strName = pszName;
    diagram.data.nUID = nUID;
    diagram.data.bMain = bMain;
    // Only a main diagram carries definitions; WriteOrderFlow hands them to the scenario.
    diagram.data.strDefinitions = bMain ? "String strOrder;" : "";
    diagram.pModel = std::make_unique<CScnEditModel>();
    std::istringstream in(ReadFile(path));
    diagram.pModel->ReadText(in);
    diagram.pModel->SetDiagramPages(true);
    return diagram;
}

} // namespace

std::vector<StoredDiagram> OrderFlowDiagrams()
{
    std::vector<StoredDiagram> diagrams;
    // Main diagrams have the identifier -1 and a path equal to their scenario. A sub-diagram has
    // its node's number both as identifier and at the end of its path, as 5 in
    // Create.SubDiagram_5. Tests also pick diagrams by index, so the order matters.
    diagrams.push_back(Read(ModelFixturePath("basic.txt"), "Create", "Create", "Create", -1, true));
    diagrams.push_back(Read(FixturePath("sub5.txt"), "Create", "Create.SubDiagram_5", "SubDiagram_5", 5, false));
    diagrams.push_back(Read(FixturePath("iter6.txt"), "Create", "Create.Iterator_6", "Iterator_6", 6, false));
    diagrams.push_back(Read(FixturePath("update.txt"), "Update", "Update", "Update", -1, true));
    return diagrams;
}

void WriteOrderFlow(CZTTemplateDOM& dom, std::vector<StoredDiagram>& diagrams)
{
    const TemplateData data = OrderFlowData();
    dom.CreateTemplateDocument(data);
    CString strScenario;
    for (StoredDiagram& diagram : diagrams) {
        // The name starts empty, so the first diagram adds its scenario. Three diagrams of Create
        // and one of Update give two scenarios and four stored diagrams.
        if (diagram.data.strScenario != strScenario) {
            strScenario = diagram.data.strScenario;
            dom.AddScenario(strScenario, "The scenario " + strScenario, diagram.data.strDefinitions);
        }
        dom.StoreDiagram(diagram.data, *diagram.pModel);
    }
}

} // namespace flowconvertwritertest
