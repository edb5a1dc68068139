// CBOImpExp: moves business object definitions between a data manager and
// files. One engine serves one operation: the file import (reading
// repository text, committing what was read into a project, name clashes
// settled in the import results dialog), the commit of generated text, the
// export and save into a file, and the revert of one definition from its
// file. The repository text itself (reader and writer) is in
// cboimpexp_text.cpp. Errors are raised as unsigned codes (thrown) after
// the error argument is set; GetErrorText gives their texts. The engine owns
// no definition: the data manager does.
#pragma once

#include <bowrightdoc/bowrightdoc_export.h>

#include <afx/carray.h>
#include <afx/cstring.h>
#include <afx/cstringarray.h>

#include <vector>

namespace srvlink2 {
class CBODefAttr;
class CDataManager;
class CRZBusObjDef;
class CPointerArray;
} // namespace srvlink2

namespace bowright {

// Codes and texts, looked up by code.
class BOWRIGHTDOC_EXPORT MessageTable {
public:
    void Add(unsigned nCode, const CString& strText);
    // The text of the first entry with the code, "Unknown error." when none.
    CString Lookup(unsigned nCode) const;

private:
    std::vector<unsigned> m_aCodes;
    std::vector<CString> m_aTexts;
};

// The designer messages: the texts of the engine's error codes (1 to 25, no
// 12 or 24), filled from the resource library on first use.
BOWRIGHTDOC_EXPORT const MessageTable& DesignerMessages();

// Export modes: the save of an editor or into the project; any other value
// is a plain export.
inline constexpr int BR_EXPORT_SAVE = 9132;
inline constexpr int BR_EXPORT_PROJECT = 375;

// What a raised error code refers to: a line number, a text, or both.
struct BOWRIGHTDOC_EXPORT PreparedErrorArgument {
    int m_nLine = 0;
    CString m_strText;
};

class BOWRIGHTDOC_EXPORT IPreparedError {
public:
    virtual ~IPreparedError();
    virtual CString GetErrorText(unsigned nCode) = 0;

    PreparedErrorArgument m_errorArgument;
    CString m_strMessage;
};

class BOWRIGHTDOC_EXPORT CBOImpExp : public IPreparedError {
public:
    CBOImpExp();
    ~CBOImpExp() override;
    CBOImpExp(const CBOImpExp&) = delete;
    CBOImpExp& operator=(const CBOImpExp&) = delete;

    // The text of a code (empty outside 1 to 23, and for 12, 17, 18 and 21's
    // argument-free forms as the table says).
    CString GetErrorText(unsigned nCode) override;
    // Registers the definitions read, lets the user settle name clashes,
    // saves them into the project and opens their editors unless
    // bKeepClosed (the second flag has no effect).
    virtual void Commit(int bKeepClosed, int nUnused);

    // The file import: asks for files (and the project), reads and commits
    // each one.
    void Import(const CString& strProject, int bMayChangeProject);
    // Reads generated text into the project's data manager; error codes
    // reach the caller.
    void ParseGenerated(const CString& strText, const CString& strProject, int nFlag);
    // Writes the definitions with everything they contain to the path;
    // 0 success, 24 the file could not be opened, 14 a verb without a name
    // refused (nothing written), else a schema code.
    int Export(srvlink2::CPointerArray& defs, const CString& strPath, int nMode);
    // Reads the definition again from its file; 1 when it was read, 0 (the
    // definition as it was) when the file cannot be opened or read.
    int Reload(srvlink2::CRZBusObjDef* pDef);

    // --- XML schema (the outside translator, bowrightschema) ---

    // Converts the first schema file into repository text (the header block,
    // then the translator's text); 0 or an error code with its argument set.
    unsigned ImportSchema(const CStringArray& aPaths, CString& strText);
    // Converts the output text into a schema in the folder; with the
    // definition's message-broker flag, the broker's parameter file and
    // import batch named after strName beside it (19 when they cannot be
    // written).
    unsigned ExportSchema(const CString& strFolder, const CString& strName, srvlink2::CRZBusObjDef* pDef);
    void SetMessage(const CString& strText) { m_strMessage = strText; }
    // Whether an editor holds the definition's name among its opened ones.
    static bool IsOpenInEditor(srvlink2::CRZBusObjDef* pDef);

    // --- the repository text (cboimpexp_text.cpp) ---

    // Reads a whole text; every definition read is created through the data
    // manager and appended to the definitions read.
    void ParseText(const CString& strText, int nFlag);
    CString ParseDefinition();
    CString ParseAttribute(srvlink2::CRZBusObjDef* pDef);
    CString ParseProperty(srvlink2::CRZBusObjDef* pDef);
    CString ParseVerb(srvlink2::CRZBusObjDef* pDef);
    CString NextLine();
    static CString GetKey(const CString& strLine);
    static CString GetValue(const CString& strLine);
    // Reads the definition's block of the text into it; 1 when it read to
    // its end, else 0 with the definition as it was (codes reach the caller).
    int ReloadText(const CString& strText, srvlink2::CRZBusObjDef* pDef);
    int ReloadInto(srvlink2::CRZBusObjDef* pDef);

    void WriteDefinition(srvlink2::CRZBusObjDef* pDef);
    void WriteAttribute(srvlink2::CBODefAttr* pAttr);
    void WriteVerb(const CString& strName, const CString& strAppInfo);
    void WriteProperty(const CString& strName, const CString& strType, const CString& strValue);
    void WriteWithContained(srvlink2::CRZBusObjDef* pDef);
    // Why the definitions with all they contain cannot be written so that
    // they read back (a verb with a text and no name); empty when they can.
    static CString NotWritable(srvlink2::CPointerArray& defs);

    // The text every repository file begins with.
    static const char* const HEADER_BLOCK;

    // For the callers and tests.
    void SetDataManager(srvlink2::CDataManager* pManager) { m_pDataManager = pManager; }
    srvlink2::CDataManager* GetDataManager() const { return m_pDataManager; }
    CArray<srvlink2::CRZBusObjDef*, srvlink2::CRZBusObjDef*>& GetDefinitionsRead() { return m_aRead; }
    const CStringArray& GetImportedNames() const { return m_aImportedNames; }
    const CString& GetOutputText() const { return m_strOutput; }
    int GetLineCount() const { return m_nLine; }
    // Reading one file as the file import does (the importing flag set).
    void BeginFile(const CString& strPath);
    void EndFile();

private:
    // Raises the code with a line number and/or a text as its argument.
    [[noreturn]] void Raise(unsigned nCode, int nLine, const CString& strText = CString());
    void StartText(const CString& strText);
    CString FirstLine();
    // One reading of ReloadText, into pDef.
    int ReloadFrom(const CString& strText, srvlink2::CRZBusObjDef* pDef);
    // The next piece of the text, counted; a NUL in it is refused (code 1).
    CString TakePiece();
    void ReadRepositoryFile(const CString& strPath);
    int ExportAsSchema(srvlink2::CPointerArray& defs, const CString& strPath, int nMode);

    CString m_strUnused;
    CArray<srvlink2::CRZBusObjDef*, srvlink2::CRZBusObjDef*> m_aRead;
    int m_nLine = 0;
    CString m_strOutput;
    CString m_strBlock;
    int m_bImporting = 0;
    CString m_strCurrentFile;
    int m_nDefinitionsCounted = 0;
    srvlink2::CRZBusObjDef* m_pCurrent = nullptr;
    srvlink2::CDataManager* m_pDataManager = nullptr;
    CStringArray m_aImportedNames;

    // The text being read, cut into the pieces between line feeds.
    std::vector<CString> m_aPieces;
    std::size_t m_nNextPiece = 0;
};

} // namespace bowright
