// What the writer's tests share: the template of the golden files, its
// diagrams read from old text, the files and the boxes' texts.
#pragma once

#include <flowconvertmodel/cscneditmodel.h>
#include <flowconvertwriter/czttemplatedom.h>

#include <afx/msgboxscript.h>

#include <testsupport/boxtexts.h>
#include <testsupport/files.h>

#include <ctime>
#include <memory>
#include <string>
#include <vector>

namespace flowconvertwritertest {

// 2026-12-15 21:05:09 GMT.
inline constexpr time_t kPinnedTime = 1797368709;

using testsupport::BoxTexts;
using testsupport::ReadFile;
std::string FixturePath(const char* pszName);
std::string ModelFixturePath(const char* pszName);
inline std::string MakeTempDir()
{
    return testsupport::MakeTempDir("flowconvert");
}
std::string WriterString(unsigned int nID);

// A diagram to store: where it goes and its model read from old text.
struct StoredDiagram {
    flowconvert::DiagramData data;
    std::unique_ptr<flowconvert::CScnEditModel> pModel;
};

// The template OrderFlow of the golden files: its section's data, and its
// diagrams (Create with the sub-diagram of its node 5 and of its iterator
// 6, Update).
flowconvert::TemplateData OrderFlowData();
std::vector<StoredDiagram> OrderFlowDiagrams();
// Writes the template with its diagrams into the document.
void WriteOrderFlow(flowconvert::CZTTemplateDOM& dom, std::vector<StoredDiagram>& diagrams);

} // namespace flowconvertwritertest
