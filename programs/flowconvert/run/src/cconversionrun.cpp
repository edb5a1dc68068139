// The unattended conversion run.
#include <flowconvertrun/cconversionrun.h>

#include "flowconvertrun_p.h"
#include "flowconvertrunres.h"

#include <flowconvertdata/clientdata.h>
#include <flowconvertdata/olderdata.h>
#include <flowconvertmodel/cscneditmodel.h>
#include <flowconvertmodel/cztsymbol.h>
#include <flowconvertmodel/iscndocument.h>
#include <flowconvertwriter/czttemplatedom.h>

#include <afx/msgbox.h>
#include <utils/afxmessageboxf.h>

#include <cstdio>
#include <memory>
#include <vector>

namespace flowconvert {
namespace {

// A document holding one server diagram, for the mirroring of a diagram stored back.
class CRunDocument : public IScnDocument {
public:
    // The diagram is borrowed, not owned, and may be null: StoreBack passes on whatever mirror the
    // source gave.
    explicit CRunDocument(IScnServerDiagram* pDiagram) : m_pDiagram(pDiagram) {}
    IScnServerDiagram* GetServerDiagram() override { return m_pDiagram; }

private:
    IScnServerDiagram* m_pDiagram;
};

// Counts the boxes shown while it lives (the validating read-back reports
// through them) and hands each on.
class CBoxCounter {
public:
    // The handler captures this object's address, so the counter must stay where it is until its
    // destructor puts the former handler back. A box goes to that former handler, or to the
    // default one when none was set.
    CBoxCounter()
    {
        m_previous = AfxSetMessageBoxHandler([this](const MessageBoxRequest& request) {
            ++m_nCount;
            return m_previous ? m_previous(request) : AfxDefaultMessageBoxHandler(request);
        });
    }
    ~CBoxCounter() { AfxSetMessageBoxHandler(m_previous); }
    int GetCount() const { return m_nCount; }

private:
    MessageBoxHandler m_previous;
    int m_nCount = 0;
};

} // namespace

// The command line and the source are kept by reference and must outlive the run; the converter's
// path is copied.
CConversionRun::CConversionRun(const CCommandLineInfoCustom& cmdInfo, ITemplateSource& source,
                               const CString& strConverter)
    : m_cmdInfo(cmdInfo),
      m_source(source),
      m_strConverter(strConverter)
{}

CConversionRun::~CConversionRun() = default;

// Does nothing without a listener, not even load the string. The string named by nID must have one
// place for a text, which strValue fills.
void CConversionRun::Progress(UINT nID, const CString& strValue)
{
    if (!m_progress)
        return;
    CString strText;
    strText.Format(LoadRunString(nID).GetString(), strValue.GetString());
    m_progress(strText);
}

// Fills the model from the diagram's stored data. True means the model can be used, even when it
// is empty; bConverted is set only when older data was converted, which tells Run that the server
// still holds the old form. On false a box has been shown here, either an error or the question
// that was declined, and Run adds its own naming the scenario.
bool CConversionRun::OpenDiagram(const SourceDiagram& diagram, CScnEditModel& model, bool& bConverted)
{
    bConverted = false;
    const CString strPath = diagram.data.strPath;
    std::vector<BYTE> data;
    switch (m_source.ReadClientData(diagram, data)) {
    case ITemplateSource::readFailed:
        AfxMessageBoxF(MB_OK | MB_ICONERROR, LoadRunString(IDS_RUN_CLIENT_DATA_UNREADABLE).GetString(),
                       strPath.GetString());
        return false;
    case ITemplateSource::noData:
        // No data is not a failure: the user is told, and the diagram goes on as an empty one with
        // its page size set.
        AfxMessageBoxF(MB_OK | MB_ICONINFORMATION, LoadRunString(IDS_RUN_NO_CLIENT_DATA).GetString(),
                       strPath.GetString());
        model.SetDiagramPages(true);
        return true;
    case ITemplateSource::hasData: break;
    }
    // An empty block reported as data counts as unreadable, and is caught before its bytes are
    // looked at.
    if (data.empty()) {
        AfxMessageBoxF(MB_OK | MB_ICONERROR, LoadRunString(IDS_RUN_CLIENT_DATA_UNREADABLE).GetString(),
                       strPath.GetString());
        return false;
    }
    if (IsCurrentForm(data.data(), data.size())) {
        if (!ReadCurrentForm(model, data.data(), data.size())) {
            AfxMessageBoxF(MB_OK | MB_ICONERROR, LoadRunString(IDS_RUN_CLIENT_DATA_UNREADABLE).GetString(),
                           strPath.GetString());
            return false;
        }
        return true;
    }
    // Older data: -n converts without asking.
    if (!m_cmdInfo.m_bNoPrompt &&
        AfxMessageBoxF(MB_YESNO | MB_ICONQUESTION, LoadRunString(IDS_RUN_CONVERT_QUESTION).GetString(),
                       strPath.GetString()) != IDYES)
        return false;
    Progress(IDS_RUN_CONVERTING, strPath);
    COlderDataConverter converter(m_strConverter, m_nConverterTimeoutMs);
    converter.m_pump = m_pump;
    const COlderDataConverter::Result result =
        converter.Convert(data.data(), data.size(), diagram.strServerPath, model);
    switch (result) {
    case COlderDataConverter::ok:
        // The old text carries no size: the diagram is one printable page, as a new one is.
        model.SetDiagramPages(true);
        bConverted = true;
        // Converted data differs from what the server holds, so the model counts as changed until
        // StoreBack succeeds.
        model.SetModified(TRUE);
        return true;
    case COlderDataConverter::noConverter:
        AfxMessageBoxF(MB_OK | MB_ICONERROR, LoadRunString(IDS_RUN_NO_CONVERTER).GetString(),
                       m_strConverter.GetString());
        return false;
    case COlderDataConverter::noFolder:
        AfxMessageBoxF(MB_OK | MB_ICONERROR, LoadRunString(IDS_RUN_NO_FOLDER).GetString(), strPath.GetString());
        return false;
    case COlderDataConverter::writeFailed:
        AfxMessageBoxF(MB_OK | MB_ICONERROR, LoadRunString(IDS_RUN_CONVERSION_FAILED).GetString(), strPath.GetString());
        return false;
    case COlderDataConverter::converterFailed:
        AfxMessageBoxF(MB_OK | MB_ICONERROR, LoadRunString(IDS_RUN_CONVERTER_FAILED).GetString(),
                       m_strConverter.GetString(), converter.GetInputPath().GetString());
        return false;
    case COlderDataConverter::timedOut:
        AfxMessageBoxF(MB_OK | MB_ICONERROR, LoadRunString(IDS_RUN_CONVERTER_TIMEOUT).GetString(),
                       m_strConverter.GetString(), converter.GetInputPath().GetString());
        return false;
    case COlderDataConverter::noOutput:
        AfxMessageBoxF(MB_OK | MB_ICONERROR, LoadRunString(IDS_RUN_NO_OUTPUT).GetString(),
                       converter.GetOutputPath().GetString());
        return false;
    }
    // Reached only for a result that none of the cases names; it counts as a failure.
    return false;
}

// Sends one diagram to the server in three steps: check the links, mirror the model into the
// server's diagram, then store the model's bytes as client data. An unconnected link ends it
// before anything is sent. The model counts as unchanged only when all steps succeeded.
bool CConversionRun::StoreBack(const SourceDiagram& diagram, CScnEditModel& model)
{
    const CString strPath = diagram.data.strPath;
    if (const long nLink = model.FindUnconnectedLink(nullptr); nLink != 0) {
        AfxMessageBoxF(MB_OK | MB_ICONERROR, LoadRunString(IDS_RUN_UNCONNECTED_LINK).GetString(), nLink);
        return false;
    }
    CRunDocument document(diagram.pMirror);
    // The document is a local object, so the model must let go of it before this method returns.
    // That is why the results below are kept in flags and reported only after the document is
    // detached.
    model.SetDocument(&document);
    model.ApplyDisplaySettings(nullptr, nullptr);
    // A server call that fails stops the store: nothing half mirrored is kept.
    const bool bMirrored = diagram.pMirror != nullptr && model.ExportToServerDiagram();
    // The model is written and stored only if the mirroring succeeded; otherwise the server's
    // client data stays as it was.
    const bool bStored = bMirrored && m_source.StoreClientData(diagram, WriteCurrentForm(model));
    model.SetDocument(nullptr);
    model.ApplyDisplaySettings(nullptr, nullptr);
    if (!bMirrored) {
        AfxMessageBoxF(MB_OK | MB_ICONERROR, LoadRunString(IDS_RUN_MIRROR_FAILED).GetString(), strPath.GetString());
        return false;
    }
    if (!bStored) {
        AfxMessageBoxF(MB_OK | MB_ICONERROR, LoadRunString(IDS_RUN_STORE_FAILED).GetString(), strPath.GetString());
        return false;
    }
    model.SetModified(FALSE);
    return true;
}

// Compiles the template, first storing the diagrams in unstored. When the user declines or one
// store fails, there is no compile and the method returns false. The list is emptied only when all
// of them were stored.
bool CConversionRun::CompileTemplate(std::vector<std::pair<const SourceDiagram*, CScnEditModel*>>& unstored)
{
    const CString strTemplate = m_cmdInfo.m_strFileName;
    // The server compiles what it keeps: changed diagrams are stored first or the compile does not happen.
    if (!unstored.empty()) {
        // With "-n" storing needs no question. Otherwise the second button, No, is the default, so
        // a box answered by default stores nothing.
        const bool bStore =
            m_cmdInfo.m_bNoPrompt || AfxMessageBoxF(MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2, "%s",
                                                    LoadRunString(IDS_RUN_COMPILE_QUESTION).GetString()) == IDYES;
        bool bStored = bStore;
        // The first failure stops the storing. With three diagrams where the second fails, the
        // first is already on the server, the third isn't tried, and nothing is compiled.
        for (auto& [pDiagram, pModel] : unstored)
            bStored = bStored && StoreBack(*pDiagram, *pModel);
        if (!bStored) {
            AfxMessageBoxF(MB_OK | MB_ICONERROR, LoadRunString(IDS_RUN_NOT_COMPILED).GetString(),
                           strTemplate.GetString());
            return false;
        }
        unstored.clear();
    }
    CString strCompiling;
    strCompiling.Format(LoadRunString(IDS_RUN_COMPILING).GetString(), strTemplate.GetString());
    if (m_progress)
        m_progress(strCompiling);
    if (m_output)
        m_output(strCompiling, true);
    std::vector<CString> messages;
    // Only a failed call counts as failure here. The compiler's own lines are passed on below
    // without being examined, so errors reported in them don't change the result.
    if (!m_source.Compile(messages)) {
        AfxMessageBoxF(MB_OK | MB_ICONERROR, LoadRunString(IDS_RUN_COMPILE_FAILED).GetString(),
                       strTemplate.GetString());
        return false;
    }
    if (m_output)
        for (const CString& strLine : messages)
            m_output(strLine, false);
    return true;
}

// Runs the conversion from log-on to validation. Failing to connect, load or read the scenarios
// ends it at once, before the old output is touched. A diagram that can't be opened or stored, or
// a compile that fails, only clears bOk, so the document is still written with what could be
// opened. A failed save or validation returns false directly.
bool CConversionRun::Run()
{
    CString strConnecting;
    strConnecting.Format(LoadRunString(IDS_RUN_CONNECTING).GetString(), m_cmdInfo.m_strServer.GetString(),
                         m_cmdInfo.m_strUser.GetString());
    if (m_progress)
        m_progress(strConnecting);
    if (!m_source.Connect(m_cmdInfo.m_strServer, m_cmdInfo.m_strUser, m_cmdInfo.m_strPassword)) {
        AfxMessageBoxF(MB_OK | MB_ICONERROR, LoadRunString(IDS_RUN_CONNECT_FAILED).GetString(),
                       m_cmdInfo.m_strServer.GetString());
        return false;
    }
    // Logs off on each way out from here, unless bKeep is set at the very end. As it is declared
    // before the scenarios and the Keep object, it is destroyed after them, so the server's
    // handles are dropped before the log-off.
    struct Disconnect {
        ITemplateSource& source;
        bool bKeep = false;
        ~Disconnect()
        {
            if (!bKeep)
                source.Disconnect();
        }
    } disconnect{m_source};
    Progress(IDS_RUN_LOADING, m_cmdInfo.m_strFileName);
    // No box here, since the source has already shown its own message.
    if (!m_source.LoadTemplate(m_cmdInfo.m_strFileName))
        return false;
    TemplateData data;
    std::vector<SourceScenario> scenarios;
    if (!m_source.ReadTemplate(data) || !m_source.ReadScenarios(scenarios)) {
        AfxMessageBoxF(MB_OK | MB_ICONERROR, "%s", LoadRunString(IDS_RUN_SCENARIOS_UNREADABLE).GetString());
        return false;
    }

    // The old output goes only once the template is there to replace it.
    const CString strXml = m_cmdInfo.m_strXmlPath;
    CString strIds;
    CString strComments;
    // Gives the two side files their paths from the XML path, so that all three old files can be
    // removed together.
    SideFilePaths(strXml, strIds, strComments);
    for (const CString& strFile : {strXml, strIds, strComments})
        std::remove(strFile.GetString());

    bool bOk = true;
    CZTTemplateDOM dom;
    dom.m_progress = m_progress;
    dom.CreateTemplateDocument(data);
    // The models live until the document is written: the writer reads them.
    std::vector<std::unique_ptr<CScnEditModel>> models;
    std::vector<DiagramData> opened;
    // Whatever becomes of the rest, the editor gets what was opened.
    struct Keep {
        // References only: this object is declared after the three lists, so its destructor runs
        // while they still exist and can move their contents out.
        CConversionRun& run;
        std::vector<SourceScenario>& scenarios;
        std::vector<std::unique_ptr<CScnEditModel>>& models;
        std::vector<DiagramData>& opened;
        static void Forget(SourceDiagram& diagram)
        {
            // The mirror and the handle belong to the server session, so they are cleared through
            // the whole tree before the scenarios are handed over.
            diagram.pMirror = nullptr;
            diagram.pHandle = nullptr;
            for (SourceDiagram& child : diagram.children)
                Forget(child);
        }
        ~Keep()
        {
            if (!run.m_bKeepDiagrams)
                return;
            for (SourceScenario& scenario : scenarios)
                Forget(scenario.main);
            run.m_keptScenarios = std::move(scenarios);
            // Both lists are filled together, one entry for each opened diagram, so the same index
            // gives a model and its data.
            for (size_t i = 0; i < models.size(); ++i)
                run.m_keptDiagrams.push_back({opened[i], std::move(models[i])});
        }
    } keep{*this, scenarios, models, opened};
    // The diagrams changed here and not stored on the server (a compile asks about them).
    std::vector<std::pair<const SourceDiagram*, CScnEditModel*>> unstored;
    for (SourceScenario& scenario : scenarios) {
        dom.AddScenario(scenario.strName, scenario.strDescription, scenario.strDefinitions);
        // Works through the tree with parents before children, so a child's path is built on its
        // parent's finished one: "Main" with a node "Check" gives "Main.Check". The pointers lead
        // into the scenarios' own vectors, which must not grow or shrink while this list or
        // unstored is in use.
        std::vector<SourceDiagram*> pending{&scenario.main};
        while (!pending.empty()) {
            SourceDiagram* pDiagram = pending.front();
            pending.erase(pending.begin());
            CString strWhat;
            strWhat.Format("%s: %s", scenario.strName.GetString(), pDiagram->data.strName.GetString());
            if (m_progress)
                m_progress(strWhat);
            auto pModel = std::make_unique<CScnEditModel>();
            bool bConverted = false;
            if (!OpenDiagram(*pDiagram, *pModel, bConverted)) {
                // Left out of the document with what hangs below it, and the run fails.
                AfxMessageBoxF(MB_OK | MB_ICONERROR, LoadRunString(IDS_RUN_DIAGRAM_UNOPENED).GetString(),
                               scenario.strName.GetString(), pDiagram->data.strName.GetString());
                bOk = false;
                continue;
            }
            // A sub-diagram's path names the node it belongs to, as the node's
            // sub-diagram reference does.
            for (SourceDiagram& child : pDiagram->children)
                if (auto* pNode = dynamic_cast<CZTSymbol*>(pModel->FindByID(static_cast<DWORD>(child.data.nUID))))
                    child.data.strPath = pDiagram->data.strPath + "." + pNode->GetName();
            // Inserted at the front in reverse, the children come out in their own order, each
            // followed by its whole subtree. For a main diagram with children A and B, where A has
            // A1, the order is main, A, A1, B.
            for (auto it = pDiagram->children.rbegin(); it != pDiagram->children.rend(); ++it)
                pending.insert(pending.begin(), &*it);
            bool bUnstored = bConverted || pModel->IsModified();
            if (m_cmdInfo.m_bSaveAll && bUnstored) {
                // Storing on the server is not the default answer: unattended, only "-n" stores.
                const bool bStore = m_cmdInfo.m_bNoPrompt || !bConverted ||
                                    AfxMessageBoxF(MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2,
                                                   LoadRunString(IDS_RUN_SAVE_QUESTION).GetString(),
                                                   pDiagram->data.strPath.GetString()) == IDYES;
                // Declining leaves the diagram unstored without failing the run, while a store
                // that was tried and failed does both.
                if (bStore && StoreBack(*pDiagram, *pModel))
                    bUnstored = false;
                else if (bStore)
                    bOk = false;
            }
            // The plain pointer stays good when the model moves into the list below, since only
            // its ownership changes hands.
            if (bUnstored)
                unstored.emplace_back(pDiagram, pModel.get());
            dom.StoreDiagram(pDiagram->data, *pModel);
            models.push_back(std::move(pModel));
            opened.push_back(pDiagram->data);
        }
    }
    // Comes after all the diagrams, when unstored is complete. A failure here doesn't stop the
    // document from being written.
    if (m_cmdInfo.m_bCompile && !CompileTemplate(unstored))
        bOk = false;
    // Done before saving, so that the document goes to disk with the new numbers.
    dom.RenumberIds(strIds, strComments);
    Progress(IDS_RUN_SAVING, strXml);
    if (!dom.SaveToFile(strXml, true)) {
        AfxMessageBoxF(MB_OK | MB_ICONERROR, LoadRunString(IDS_RUN_SAVE_XML_FAILED).GetString(), strXml.GetString());
        return false;
    }
    Progress(IDS_RUN_VALIDATING, strXml);
    // Created only now, so that it counts the boxes of the read-back and none of the earlier ones.
    CBoxCounter reports;
    // Read back as a check alone: the document read is not kept.
    const bool bRead = utilsprior::ZTDOMDocBase::CheckFile(strXml, true);
    // A document can be read and still have errors reported through boxes, so both signs are
    // tested. The count is taken before this branch shows its own box.
    if (!bRead || reports.GetCount() > 0) {
        AfxMessageBoxF(MB_OK | MB_ICONERROR, LoadRunString(IDS_RUN_INVALID_XML).GetString(), strXml.GetString());
        return false;
    }
    // Set only after the validation passed; with a diagram failed on the way, bOk is false and the
    // session still ends.
    disconnect.bKeep = bOk && m_bStayConnected;
    return bOk;
}

} // namespace flowconvert
