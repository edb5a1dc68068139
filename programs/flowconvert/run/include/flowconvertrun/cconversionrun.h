// CConversionRun: the unattended conversion of one stored template into the
// earlier XML template document and its two side files. It logs on, loads
// the template, opens every diagram of every scenario (the current form
// read directly, older data through Sketchmill), optionally stores the
// diagrams back, compiles the template on the server ("-b"), writes the document, renumbers, saves it with its document
// type and reads it back validating, and logs off. Every failure is told
// (one box each) and makes the run fail; a diagram that cannot be opened
// is left out of the document.
#pragma once

#include <flowconvertrun/ccommandlineinfocustom.h>
#include <flowconvertrun/flowconvertrun_export.h>
#include <flowconvertrun/itemplatesource.h>

#include <afx/cstring.h>

#include <flowconvertmodel/cscneditmodel.h>

#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace flowconvert {

// A diagram the run opened, kept for the editor after the run.
struct KeptDiagram {
    DiagramData data;
    std::unique_ptr<CScnEditModel> pModel;
};

class FLOWCONVERTRUN_EXPORT CConversionRun {
public:
    // strConverter: Sketchmill's absolute path.
    CConversionRun(const CCommandLineInfoCustom& cmdInfo, ITemplateSource& source, const CString& strConverter);
    ~CConversionRun();

    // True when everything was written and read back valid.
    bool Run();

    // Progress texts (the status window's line); none by default.
    std::function<void(const CString&)> m_progress;
    // The compiler's lines of "-b": cleared (bClear, with the first line),
    // then one call a line (the output window, or standard output).
    std::function<void(const CString&, bool bClear)> m_output;
    // Called while Sketchmill runs (the window's events); none by default.
    std::function<void()> m_pump;
    // How long one Sketchmill conversion may take.
    int m_nConverterTimeoutMs = 60000;
    // The editor keeps what the run opened: the scenarios with their
    // diagram trees (without the server's handles, which go with the
    // log-off) and every opened diagram's model, in the run's order.
    bool m_bKeepDiagrams = false;
    // A run that succeeded stays logged on (the editor saves through the
    // session, and logs off itself); a failed one logs off in any case.
    bool m_bStayConnected = false;
    std::vector<SourceScenario> m_keptScenarios;
    std::vector<KeptDiagram> m_keptDiagrams;

private:
    bool OpenDiagram(const SourceDiagram& diagram, CScnEditModel& model, bool& bConverted);
    bool StoreBack(const SourceDiagram& diagram, CScnEditModel& model);
    bool CompileTemplate(std::vector<std::pair<const SourceDiagram*, CScnEditModel*>>& unstored);
    void Progress(UINT nID, const CString& strValue);

    const CCommandLineInfoCustom& m_cmdInfo;
    ITemplateSource& m_source;
    CString m_strConverter;
};

} // namespace flowconvert
