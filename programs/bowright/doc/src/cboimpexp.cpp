// The import and export engine: error texts, the file import and its
// commit, the export into a file, the revert of one definition.
#include <bowrightdoc/cboimpexp.h>

#include <bowrightdoc/cbowrightdoc.h>
#include <bowrightdoc/cbowrighthost.h>
#include <bowrightdoc/cdlgimportfile.h>
#include <bowrightdoc/definitionstore.h>
#include <bowrightdoc/pendingpaths.h>

#include "textformat_p.h"

#include <bowrightdocids.h>

#include <bowrightschema/ctornixexporttransaction.h>

#include <qvcommon2/dlgimportresults.h>
#include <srvlink2/agentproperty.h>
#include <srvlink2/cdatamanager.h>
#include <srvlink2/crzbusobjdef.h>
#include <srvlink2/reporter.h>
#include <srvlink2/ztcommsexception.h>

#include <utils/resourcedll.h>
#include <utils/textconv.h>
#include <utils/utilfunc.h>

#include <afx/cmapptrtoptr.h>
#include <afx/cmapstringtoptr.h>
#include <afx/msgbox.h>

#include <fstream>
#include <iterator>
#include <map>
#include <vector>
#include <memory>
#include <string>

namespace bowright {

using srvlink2::CDataManager;
using srvlink2::CPointerArray;
using srvlink2::CRZBusObjDef;

namespace {

// Gives the extension with its dot, or nothing. The dot must stand at least two places after the
// last slash: in "out/a.xsd" the slash is at 3 and the dot at 5, which gives ".xsd", while
// "out/.xsd" has its dot at 4 and gives nothing. A dot in a folder name lies before the slash and
// does not count.
CString ExtensionOf(const CString& strPath)
{
    const int slash = strPath.ReverseFind('/');
    const int dot = strPath.ReverseFind('.');
    return dot > slash + 1 ? strPath.Mid(dot) : CString();
}

bool ReadWholeFile(const CString& strPath, CString& strText)
{
    // Binary mode, so that carriage returns and other bytes reach the reader as they stand in the
    // file.
    std::ifstream in(static_cast<const char*>(strPath), std::ios::binary);
    if (!in)
        return false;
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Every byte, a NUL too: the reader decides what a NUL means.
    strText = CString(bytes);
    return !in.bad();
}

// The text of a file from UTF-8, its NUL characters kept where they are
// (the conversion itself ends at the first one).
CString FileText(const CString& strBytes)
{
    // Converts the stretches between NULs one by one. For the bytes "ab", NUL, "cd" the first pass
    // converts "ab" and appends a NUL, the second starts at 3, finds no further NUL and returns
    // after "cd". Cutting there cannot split a character, since no multi-byte UTF-8 sequence holds
    // a zero byte.
    CString text;
    int start = 0;
    for (;;) {
        const int nul = strBytes.Find('\0', start);
        text += UTF8ToNative(strBytes.Mid(start, (nul < 0 ? strBytes.GetLength() : nul) - start));
        if (nul < 0)
            return text;
        // The explicit length makes this a string of one character; without it the NUL would be
        // taken as the end and lost.
        text += CString("", 1);
        start = nul + 1;
    }
}

void Box(const CString& strText, const CString& strCaption, UINT nType)
{
    // With no main window the box is shown without an owner, which is how it works under the
    // silent host.
    CWnd* main = GetBowrightHost().GetMainWnd();
    ::MessageBox(main != nullptr ? main->GetSafeHwnd() : nullptr, strText, strCaption, nType);
}

} // namespace

// --- Messages ---

void MessageTable::Add(unsigned nCode, const CString& strText)
{
    // The two vectors run in parallel, so a code and its text must be added together. A code added
    // twice keeps both entries, and Lookup finds the earlier one.
    m_aCodes.push_back(nCode);
    m_aTexts.push_back(strText);
}

CString MessageTable::Lookup(unsigned nCode) const
{
    for (std::size_t i = 0; i < m_aCodes.size(); ++i)
        if (m_aCodes[i] == nCode)
            return m_aTexts[i];
    return "Unknown error.";
}

const MessageTable& DesignerMessages()
{
    // Filled when first asked, once the resource library is loaded.
    static const MessageTable table = [] {
        MessageTable t;
        // Codes 12 and 24 have no entry, so a lookup of either gives the fallback text.
        // GetErrorText returns before that: 12 is answered with an empty text and 24 lies outside
        // its range.
        const std::pair<unsigned, UINT> entries[] = {
            {1, IDS_ERR_1},   {2, IDS_ERR_2},   {3, IDS_ERR_3},   {4, IDS_ERR_4},   {5, IDS_ERR_5},   {6, IDS_ERR_6},
            {7, IDS_ERR_7},   {8, IDS_ERR_8},   {9, IDS_ERR_9},   {10, IDS_ERR_10}, {11, IDS_ERR_11}, {13, IDS_ERR_13},
            {14, IDS_ERR_14}, {15, IDS_ERR_15}, {16, IDS_ERR_16}, {17, IDS_ERR_17}, {18, IDS_ERR_18}, {19, IDS_ERR_19},
            {20, IDS_ERR_20}, {21, IDS_ERR_21}, {22, IDS_ERR_22}, {23, IDS_ERR_23}, {25, IDS_ERR_25},
        };
        for (const auto& [code, id] : entries)
            t.Add(code, DllLoadString(id));
        return t;
    }();
    // The table is filled once per process. Texts loaded by the first call stay, even if another
    // resource library is set later.
    return table;
}

IPreparedError::~IPreparedError() = default;

CBOImpExp::CBOImpExp() = default;
CBOImpExp::~CBOImpExp() = default;

CString CBOImpExp::GetErrorText(unsigned nCode)
{
    const PreparedErrorArgument argument = m_errorArgument;
    m_errorArgument = PreparedErrorArgument();
    if (nCode < 1 || nCode > 23)
        return CString();
    const CString text = DesignerMessages().Lookup(nCode);
    switch (nCode) {
    case 12:
    case 17:
    case 18: return CString();
    case 19:
    case 21: return text;
    // The argument goes on a line of its own below the message and is not filled into it.
    case 16:
    case 20: return text + "\n" + argument.m_strText;
    case 1:
    case 4:
    case 15:
    case 22: return FillIn(text, {argument.m_strText});
    // Two texts are joined: the message with its argument, then a hint naming the tools
    // configuration file.
    case 23: {
        CString out = FillIn(text, {argument.m_strText});
        return out + ".  " + FillIn(DllLoadString(IDS_TOOLS_CONFIG_HINT), {CUtilFunc::GetToolsConfigureFilePath()});
    }
    // These messages take the line number first and the text second; the codes left to the default
    // take the line number alone.
    case 6:
    case 8:
    case 14: return FillIn(text, {Number(argument.m_nLine), argument.m_strText});
    default: return FillIn(text, {Number(argument.m_nLine)});
    }
}

bool CBOImpExp::IsOpenInEditor(CRZBusObjDef* pDef)
{
    // The test goes by name, not by pointer, so its answer changes when a definition is renamed.
    // Commit therefore asks before it renames.
    return pDef != nullptr && CBowrightDoc::IsNameInAnyDocument(pDef->m_strName);
}

// --- Import ---

void CBOImpExp::BeginFile(const CString& strPath)
{
    // Starts the count anew for this file. EndFile resets just the importing flag, so the path and
    // the count stay readable until the next file begins.
    m_nDefinitionsCounted = 0;
    m_strCurrentFile = strPath;
    m_bImporting = 1;
}

void CBOImpExp::EndFile()
{
    m_bImporting = 0;
}

// Handles the chosen files one after another with the same engine. An error code in one file is
// shown in a box and the loop goes on with the next, so earlier imports stand. Leaving the dialog
// without OK changes nothing.
void CBOImpExp::Import(const CString& strProject, int bMayChangeProject)
{
    CBowrightHost& host = GetBowrightHost();
    const CString filter = FillIn(DllLoadString(IDS_IMPORT_FILTER),
                                  {DllLoadString(IDS_FILTER_SCHEMA), DllLoadString(IDS_FILTER_REPOSITORY)});
    CDlgImportFile dialog(TRUE, "txt", nullptr, OFN_ALLOWMULTISELECT | OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, filter,
                          host.GetMainWnd(), FALSE);
    dialog.SetDefaultProject(strProject, bMayChangeProject != 0);
    const INT_PTR answer = dialog.DoModal();
    if (CWnd* main = host.GetMainWnd())
        main->SetFocus();
    if (answer != IDOK)
        return;
    // The manager chosen here also decides what Commit does: with the local manager the
    // definitions are registered but not saved into a project.
    m_pDataManager = CDataManager::IsConnected() ? CDataManager::InitInstance(dialog.GetSelectedProject())
                                                 : &CDataManager::LocalManager;
    srvlink2::WaitCursor wait;
    POSITION pos = dialog.GetStartPosition();
    while (pos != nullptr) {
        const CString path = dialog.GetNextPathName(pos);
        BeginFile(path);
        // The flag stays off while the file is fetched or translated, and is set again just before
        // parsing. The early continue paths below thus leave it off.
        m_bImporting = 0;
        unsigned code = 0;
        const bool schema = ExtensionOf(path).CompareNoCase(".xsd") == 0;
        CString bytes;
        if (schema) {
            CStringArray one;
            one.Add(path);
            if (const unsigned nCode = ImportSchema(one, bytes); nCode != 0) {
                Box(GetErrorText(nCode), DllLoadString(IDS_SCHEMA_IMPORT_CAPTION), MB_OK | MB_ICONERROR);
                continue;
            }
        } else if (!ReadWholeFile(path, bytes)) {
            Box(FillIn(DllLoadString(IDS_CANNOT_OPEN_FILE), {path}), DllLoadString(IDS_BOWRIGHT_CAPTION), MB_OK);
            continue;
        }
        m_bImporting = 1;
        host.ShowResultsBar();
        try {
            // The translator's text is read as it came, without conversion.
            ParseText(schema ? bytes : FileText(bytes), 0);
        } catch (unsigned nCode) {
            // The code is kept, not shown at once, because Commit must first deal with the
            // definitions read before the error.
            code = nCode;
        }
        // What was read before an error is committed with its own file.
        const PreparedErrorArgument readError = m_errorArgument;
        try {
            Commit(dialog.m_nKeepClosed, 1);
        } catch (unsigned nCode) {
            // An error from the reading takes precedence; one from the commit is reported only
            // when the reading had none.
            if (code == 0)
                code = nCode;
        }
        // If the argument is empty after the commit, the one from the reading is put back, so that
        // the message can still name its line and text.
        if (code != 0 && m_errorArgument.m_strText.IsEmpty() && m_errorArgument.m_nLine == 0)
            m_errorArgument = readError;
        m_bImporting = 0;
        if (code != 0)
            Box(GetErrorText(code), DllLoadString(IDS_BOWRIGHT_CAPTION), MB_OK);
    }
}

// Reads without committing: nothing is registered, saved or opened here. The caller follows with
// Commit, which works on the definitions read and on the manager set here.
void CBOImpExp::ParseGenerated(const CString& strText, const CString& strProject, int nFlag)
{
    m_pDataManager = CDataManager::InitInstance(strProject);
    ParseText(strText, nFlag);
}

// Sorts the definitions read into new names, registered at once, and clashes, which the dialog
// settles. Then come the saving, the repair of the pending paths, the opening of editors and the
// list of imported names. The data manager must be set beforehand. The definitions read are empty
// afterwards, also when the dialog is cancelled.
void CBOImpExp::Commit(int bKeepClosed, int /*nUnused*/)
{
    CBowrightHost& host = GetBowrightHost();
    // The order of these texts must match the action numbers in the switch below: 0 keep existing,
    // 1 import as new, 2 overwrite, 3 skip.
    const CString actions[] = {DllLoadString(IDS_ACTION_KEEP_EXISTING), DllLoadString(IDS_ACTION_IMPORT_AS_NEW),
                               DllLoadString(IDS_ACTION_OVERWRITE), DllLoadString(IDS_ACTION_SKIP)};
    CDlgImportResults dialog(actions, 4, host.GetMainWnd(), TRUE);
    dialog.m_aEntities.RemoveAll();
    dialog.m_aEntities.SetSize(0, 64);

    CStringList* names = m_pDataManager->RefreshBONames(0);
    dialog.m_pBONames = names;
    CPointerArray accepted;
    CPointerArray changed;
    CMapPtrToPtr replaced;
    // The clashing definitions, by their entries, with the existing name.
    std::map<Entity*, CString> clashes;
    // The clashing definitions themselves: a cancelled dialog may already
    // have deleted its entries (never the objects, which stay ours).
    std::vector<CRZBusObjDef*> clashingDefinitions;
    // The index advances only past a definition that stays. After a removal the next one has moved
    // to the same index.
    for (INT_PTR i = 0; i < m_aRead.GetSize();) {
        CRZBusObjDef* def = m_aRead[i];
        if (POSITION found = FindStringNoCase(*names, def->m_strName, nullptr)) {
            auto* entry = new Entity(def->m_strName, DllLoadString(IDS_NAME_CLASH), 0, def);
            // The name is searched without regard to case, so the existing spelling can differ
            // from the imported one. It is kept here for the lookups that follow the dialog.
            clashes[entry] = names->GetAt(found);
            clashingDefinitions.push_back(def);
            dialog.m_aEntities.Add(entry);
            m_aRead.RemoveAt(i);
            continue;
        }
        m_pDataManager->GetBODefs(0)->SetAt(def->m_strName, def);
        // Adding the name at once lets a later definition of the same text clash with this one.
        // With "Order" and "ORDER" in one file and neither in the project, the first is registered
        // and the second goes to the dialog.
        names->AddTail(def->m_strName);
        accepted.Add(def);
        ++i;
    }

    if (dialog.m_aEntities.GetSize() > 0) {
        if (dialog.DoModal() != IDOK) {
            // The registered ones stay (unsaved); the clashing ones go.
            for (INT_PTR i = 0; i < dialog.m_aEntities.GetSize(); ++i)
                delete dialog.m_aEntities[i];
            dialog.m_aEntities.RemoveAll();
            for (CRZBusObjDef* def : clashingDefinitions)
                delete def;
            // The clashing definitions were taken out of this array earlier. What it still holds
            // belongs to the data manager, so the pointers are dropped and not deleted.
            m_aRead.RemoveAll();
            return;
        }
        m_aImportedNames.RemoveAll();
        for (INT_PTR i = 0; i < dialog.m_aEntities.GetSize(); ++i) {
            Entity* entry = dialog.m_aEntities[i];
            auto* imported = static_cast<CRZBusObjDef*>(entry->m_pObj);
            const CString existingName = clashes[entry];
            CRZBusObjDef* result = nullptr;
            switch (entry->m_nAction) {
            // If "Order" exists and the entry's name is "OrderOld", the imported definition ends
            // up as "Order" and the existing object as "OrderOld".
            case 0: {
                // The existing one lives on under the new name; the imported
                // one takes the name.
                CRZBusObjDef* existing = m_pDataManager->GetBO(existingName, 0, 0);
                // Asked before the rename, because afterwards the existing name belongs to the
                // imported definition and the test by name would concern the wrong one.
                const bool open = IsOpenInEditor(existing);
                imported->SetName(existingName);
                const CString clashName = m_pDataManager->RenameOld(entry->m_strName, imported);
                result = m_pDataManager->GetBO(clashName, 1, 1);
                m_aImportedNames.Add(clashName);
                accepted.Add(result);
                CRZBusObjDef* renamed = m_pDataManager->GetBO(entry->m_strName, 0, 0);
                if (renamed != nullptr) {
                    replaced.SetAt(renamed, result);
                    // Read before MakeModified, which would make the answer true in every case. A
                    // definition that already had unsaved changes is not saved here, so the import
                    // does not store the user's unfinished edits.
                    const bool wasModified = renamed->IsModified();
                    renamed->MakeModified();
                    if (CDataManager::IsConnected() && !wasModified)
                        SaveToProject(renamed, renamed->GetParentProject(), 1);
                    // An open editor still shows the renamed object. The null text is not used:
                    // the title is rebuilt from the definition and its new name.
                    if (open)
                        if (CBowrightDoc* doc = host.FindDocument(renamed))
                            doc->SetTitle(nullptr);
                }
                changed.Add(result);
                break;
            }
            case 1:
                // The existing definition is left as it is; the imported one enters the manager
                // under the entry's name.
                m_pDataManager->RenameNew(entry->m_strName, imported);
                m_aImportedNames.Add(entry->m_strName);
                accepted.Add(imported);
                result = imported;
                break;
            case 2: {
                // The content is copied into the existing object, so pointers held by editors and
                // pending paths stay valid. That is why it goes into the changed list and not into
                // the replaced map.
                CRZBusObjDef* existing = m_pDataManager->GetBO(existingName, 1, 1);
                existing->Copy(imported);
                existing->SetState(imported->GetState());
                m_pDataManager->SendRefreshMsg(existingName);
                m_aImportedNames.Add(existingName);
                accepted.Add(existing);
                changed.Add(existing);
                // Content and state have been taken over by now, and no one else holds the
                // imported object.
                delete imported;
                result = existing;
                break;
            }
            default: delete imported; break;
            }
            delete entry;
            // Puts the settled definitions beside the registered ones, so that the steps below see
            // both. A skipped one has no result and stays out.
            if (result != nullptr)
                m_aRead.Add(result);
        }
        dialog.m_aEntities.RemoveAll();
    }

    if (m_pDataManager != &CDataManager::LocalManager) {
        // The marking is finished before the first save, so a console failure midway leaves the
        // definitions not yet reached marked as modified.
        for (INT_PTR i = 0; i < accepted.GetSize(); ++i)
            static_cast<CRZBusObjDef*>(accepted[i])->MakeModified();
        try {
            for (INT_PTR i = 0; i < accepted.GetSize(); ++i)
                SaveToProject(static_cast<CRZBusObjDef*>(accepted[i]), m_pDataManager->GetCurrentProjectName(), 1);
        } catch (srvlink2::ZtCommsException* e) {
            // The exception is thrown as a pointer and must be deleted by whoever catches it. The
            // failure ends the saving, but the rest of the commit still runs.
            const std::unique_ptr<srvlink2::ZtCommsException> owned(e);
            host.AddResultLine(DllLoadString(IDS_CONSOLE_FAILED) + " " + e->getMessage(), BR_RESULT_NEXT);
        }
    }
    // Runs after the clashes are settled, when both collections are complete: pending paths hold
    // plain pointers and must follow the replaced and overwritten definitions.
    RevalidatePendingPaths(replaced, changed);

    if (!bKeepClosed) {
        // One editor for each definition no other one read contains.
        std::map<CString, CRZBusObjDef*> tops;
        // If the file holds Order, which contains Address, and a separate Invoice, the map starts
        // with three names, Address is erased, and editors open for Invoice and Order, in the
        // map's name order.
        for (INT_PTR i = 0; i < m_aRead.GetSize(); ++i)
            tops[m_aRead[i]->m_strName] = m_aRead[i];
        for (INT_PTR i = 0; i < m_aRead.GetSize(); ++i) {
            CPointerArray contained;
            m_aRead[i]->GetDependentBos(contained, false);
            for (INT_PTR j = 0; j < contained.GetSize(); ++j)
                tops.erase(static_cast<CRZBusObjDef*>(contained[j])->m_strName);
        }
        for (const auto& top : tops)
            host.OpenDefinition(top.second);
    }
    // Names entered while settling clashes are already listed; the comparison keeps them from
    // appearing twice.
    for (INT_PTR i = 0; i < m_aRead.GetSize(); ++i) {
        bool listed = false;
        for (INT_PTR j = 0; j < m_aImportedNames.GetSize() && !listed; ++j)
            listed = m_aImportedNames[j] == m_aRead[i]->m_strName;
        if (!listed)
            m_aImportedNames.Add(m_aRead[i]->m_strName);
    }
    // Only the pointers go, the manager keeps the definitions. Were they left here, the next
    // file's commit would find their names registered and treat them as clashes with themselves.
    m_aRead.RemoveAll();
}

// --- Export ---

int CBOImpExp::Export(CPointerArray& defs, const CString& strPath, int nMode)
{
    // An empty array, or one that starts with null, counts as success and leaves the file
    // untouched.
    if (defs.GetSize() == 0 || defs[0] == nullptr)
        return 0;
    // The mode matters only on the schema path; repository text is written the same way for any
    // mode.
    if (ExtensionOf(strPath).CompareNoCase(".xsd") == 0)
        return ExportAsSchema(defs, strPath, nMode);
    m_pDataManager = CDataManager::InitInstance(static_cast<CRZBusObjDef*>(defs[0])->GetParentProject());
    // Refused before the file is opened: the file keeps what it held.
    if (const CString refusal = NotWritable(defs); !refusal.IsEmpty()) {
        Box(refusal, DllLoadString(IDS_BOWRIGHT_CAPTION), MB_OK | MB_ICONERROR);
        return 14;
    }
    std::ofstream out;
    // An empty path leaves the stream closed but without an error, so the check below passes. The
    // write then fails, and 24 is returned at the end.
    if (!strPath.IsEmpty())
        out.open(static_cast<const char*>(strPath), std::ios::binary | std::ios::trunc);
    if (!out) {
        Box(FillIn(DllLoadString(IDS_CANNOT_OPEN_FILE), {strPath}), DllLoadString(IDS_BOWRIGHT_CAPTION), MB_OK);
        return 24;
    }
    m_strOutput = HEADER_BLOCK;
    m_strUnused.Empty();
    // Cleared before and after the writing, so that neither a mark from an earlier run affects
    // this one nor this run's marks outlast it.
    SetDependentFlags(defs, BR_STATE_IN_RUN, BR_FLAGS_CLEAR);
    for (INT_PTR i = 0; i < defs.GetSize() && defs[i] != nullptr; ++i)
        WriteWithContained(static_cast<CRZBusObjDef*>(defs[i]));
    SetDependentFlags(defs, BR_STATE_IN_RUN, BR_FLAGS_CLEAR);
    const CString bytes = NativeToUTF8(m_strOutput);
    // The length is passed explicitly, so the text is written whole even if it contains a NUL.
    out.write(bytes, bytes.GetLength());
    // Closing flushes the buffer, and an error such as a full disk may show only then. The stream
    // is therefore tested after the close.
    out.close();
    m_strOutput.Empty();
    if (!out) {
        Box(FillIn(DllLoadString(IDS_CANNOT_OPEN_FILE), {strPath}), DllLoadString(IDS_BOWRIGHT_CAPTION), MB_OK);
        return 24;
    }
    return 0;
}

// --- XML schema ---

namespace {

// Appends each definition the definition uses that is modified, with all it
// contains; descends through the unmodified ones.
void CollectModifiedContained(CRZBusObjDef* pDef, CPointerArray& set, CPointerArray& visited)
{
    CPointerArray direct;
    pDef->GetImmediateDependentBOs(direct);
    for (INT_PTR i = 0; i < direct.GetSize(); ++i) {
        auto* used = static_cast<CRZBusObjDef*>(direct[i]);
        // Definitions can be reached by several ways or contain one another; the visited list ends
        // such loops and saves repeated work.
        if (visited.Contains(used))
            continue;
        visited.Add(used);
        // If the definition uses an unmodified Order that uses a modified Address, Address is
        // collected with what it contains and Order is not.
        if (used->IsModified()) {
            CPointerArray closure;
            used->GetDependentBos(closure, true);
            set.Union(closure);
        } else {
            CollectModifiedContained(used, set, visited);
        }
    }
}

} // namespace

unsigned CBOImpExp::ImportSchema(const CStringArray& aPaths, CString& strText)
{
    if (aPaths.GetSize() == 0)
        return 20;
    CTornixExportTransaction transaction;
    const int code = transaction.ImportSchema(aPaths[0], strText);
    // Replaced on success as well, so no argument of an earlier error remains. The line number
    // becomes 0, as the translator supplies only a text.
    m_errorArgument = PreparedErrorArgument();
    m_errorArgument.m_strText = transaction.GetErrorArgument();
    return static_cast<unsigned>(code);
}

// Translates the output text gathered so far, so the definitions must have been written before the
// call. Without a definition, or without its flag, the translator's code is the result.
unsigned CBOImpExp::ExportSchema(const CString& strFolder, const CString& strName, CRZBusObjDef* pDef)
{
    CTornixExportTransaction transaction;
    const int code = transaction.ExportText(strFolder, m_strOutput);
    m_errorArgument = PreparedErrorArgument();
    m_errorArgument.m_strText = transaction.GetErrorArgument();
    if (code != 0 || pDef == nullptr || !pDef->GetTornixFlag())
        return static_cast<unsigned>(code);
    const srvlink2::AgentPropArray* props = pDef->GetTornixProperties();
    // The steps run in order and stop at the first failure: without properties or the parameter
    // file no batch is written. The schema itself is already in the folder when 19 is returned.
    if (props == nullptr || !CTornixExportTransaction::WriteParams(strFolder, strName, *props) ||
        !CTornixExportTransaction::WriteImportBatch(strFolder, strName))
        return 19;
    return 0;
}

// Exports the first definition of the array with what belongs to it: check, write into the output
// text, translate, then mark as saved. The marking comes last, so a failed export leaves the
// modified states as they were.
int CBOImpExp::ExportAsSchema(CPointerArray& defs, const CString& strPath, int nMode)
{
    auto* def = static_cast<CRZBusObjDef*>(defs[0]);
    const int slash = strPath.ReverseFind('/');
    // "out/Order.xsd" gives the folder "out", "/Order.xsd" gives "/", and a bare "Order.xsd" gives
    // the current folder. The name is "Order" in all three.
    const CString folder = slash > 0 ? strPath.Left(slash) : CString(slash == 0 ? "/" : ".");
    CString name = strPath.Mid(slash + 1);
    name = name.Left(name.ReverseFind('.'));
    CBowrightHost& host = GetBowrightHost();
    m_pDataManager = CDataManager::InitInstance(def->GetParentProject());
    m_strOutput.Empty();
    m_strUnused.Empty();
    host.AddResultLine("", BR_RESULT_FIRST);
    SetDependentFlags(defs, BR_STATE_IN_RUN, BR_FLAGS_CLEAR);
    // No box is shown for 15; the check has already added its error lines to the results.
    if (!ValidateDefinition(def, nullptr, 1))
        return 15;
    CPointerArray one;
    one.Add(def);
    // The check and the writing share the same mark, so what the check set must go before the
    // writing starts.
    SetDependentFlags(one, BR_STATE_IN_RUN, BR_FLAGS_CLEAR);
    CPointerArray toWrite;
    // A save writes just what changed: a modified definition with everything it contains,
    // otherwise the modified ones below it. If nothing is modified the list stays empty and the
    // whole definition is written, as in a plain export.
    if (nMode == BR_EXPORT_SAVE) {
        if (def->IsModified()) {
            def->GetDependentBos(toWrite, true);
        } else {
            CPointerArray visited;
            CollectModifiedContained(def, toWrite, visited);
        }
    }
    CPointerArray exported;
    if (toWrite.GetSize() > 0) {
        // The list already includes the contained definitions, so each is written singly, without
        // descending again.
        for (INT_PTR i = 0; i < toWrite.GetSize(); ++i)
            WriteDefinition(static_cast<CRZBusObjDef*>(toWrite[i]));
        exported.Union(toWrite);
    } else {
        WriteWithContained(def);
        // Filled for a save only. After a plain export this list is empty, and no definition is
        // marked as saved.
        if (nMode == BR_EXPORT_SAVE)
            def->GetDependentBos(exported, true);
    }
    SetDependentFlags(one, BR_STATE_IN_RUN, BR_FLAGS_CLEAR);
    const unsigned code = ExportSchema(folder, name, def);
    m_strOutput.Empty();
    if (code != 0) {
        Box(GetErrorText(code), DllLoadString(IDS_EXPORT_CAPTION), MB_OK | MB_ICONERROR);
        m_strMessage = DllLoadString(IDS_SCHEMA_EXPORT_FAILED);
        return static_cast<int>(code);
    }
    DropPendingPathsOwnedBy(def);
    for (INT_PTR i = 0; i < exported.GetSize(); ++i)
        static_cast<CRZBusObjDef*>(exported[i])->MakeSaved();
    // Comes after MakeSaved, because the title is rebuilt from the definitions' states and would
    // otherwise still show the modified mark.
    if (nMode == BR_EXPORT_SAVE)
        if (CBowrightDoc* doc = host.FindDocument(def))
            doc->SetModifiedFlag(FALSE);
    return 0;
}

// --- Revert ---

int CBOImpExp::Reload(CRZBusObjDef* pDef)
{
    const CString path = pDef->GetLocation();
    const bool schema = ExtensionOf(path).CompareNoCase(".xsd") == 0;
    CString bytes;
    if (path.IsEmpty())
        return 0;
    if (schema) {
        CStringArray one;
        one.Add(path);
        if (ImportSchema(one, bytes) != 0) {
            // The translator's argument is discarded, so that it cannot turn up in a later error
            // message.
            m_errorArgument = PreparedErrorArgument();
            return 0;
        }
    } else if (!ReadWholeFile(path, bytes)) {
        return 0;
    }
    m_pDataManager = CDataManager::InitInstance(pDef->GetParentProject());
    int result = 0;
    try {
        result = ReloadText(schema ? bytes : FileText(bytes), pDef);
    } catch (unsigned nCode) {
        // Called for its side effect of clearing the argument; the text is dropped.
        GetErrorText(nCode); // consumed, not shown
        result = 0;
    }
    // Frees the pieces of the text on success and after an error code alike.
    m_aPieces.clear();
    return result;
}

} // namespace bowright
