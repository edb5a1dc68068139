// CTornixExportTransaction: one conversion between repository text and XML
// schema through the outside Java translator, and the message broker's two
// files beside an exported schema.
//
// The translator runs as `java -cp <jars> <class> <mode> <four files>`, by
// an argument vector (no batch file, no shell), in a private folder of mode
// 0700 that holds its temporary files and its output and is removed after
// the run; the run is bounded by the settings' time limit and shows the wait
// dialog (with a Cancel button) meanwhile. Exit code 400 is success whatever
// the translator printed (seen here as 144, its low eight bits); exit code 0 is success when it printed nothing;
// every other ending (another code, a signal, the time limit, Cancel, a
// program that cannot start) fails.
//
// Result codes are the engine's: 0, 15 (the translator listed errors), 16
// (write-mode run failed), 20 (read-mode run failed), 23 (a jar is missing);
// the error argument holds their text.
#pragma once

#include <bowrightschema/bowrightschema_export.h>

#include <afx/cstring.h>
#include <afx/cstringarray.h>

#include <string>
#include <vector>

namespace srvlink2 {
class AgentPropArray;
}

namespace bowright {

// Where the translator and its settings come from. Read from the tools
// configuration file beside the program: section "jarpath", keys
// "xerces.jar", "dataloom.jar", "ztquill.jar" (each defaults to its key; a
// relative path is taken in the program's folder, never the current one);
// section "xmlschema", keys "java" (default: the Java runtime the suite was
// built with), "namespace" (the business-object schema namespace, ends with
// "/") and "timeout" (seconds).
struct BOWRIGHTSCHEMA_EXPORT TranslatorSettings {
    CString m_strJava;
    CString m_aJars[3]; // xerces, data manager, translator library
    CString m_strClass;
    CString m_strNamespace;
    int m_nTimeoutSeconds = 120;

    // Reads the file strCfgPath; relative jar paths are put in strProgramFolder.
    static TranslatorSettings Load(const CString& strCfgPath, const CString& strProgramFolder);
};

// The process-wide settings, read from the program's zttools.cfg at first use.
BOWRIGHTSCHEMA_EXPORT const TranslatorSettings& GetTranslatorSettings();
// Replaces them (tests; a program that configures the translator itself).
BOWRIGHTSCHEMA_EXPORT void SetTranslatorSettings(const TranslatorSettings& settings);

class BOWRIGHTSCHEMA_EXPORT CTornixExportTransaction {
public:
    CTornixExportTransaction();
    virtual ~CTornixExportTransaction();
    CTornixExportTransaction(const CTornixExportTransaction&) = delete;
    CTornixExportTransaction& operator=(const CTornixExportTransaction&) = delete;

    // Converts repository text (native code page) into schema files in the
    // folder; the files the translator lists land in GetGeneratedFiles.
    int ExportText(const CString& strFolder, const CString& strText);
    // Converts a schema file into repository text: the header block, then
    // the translator's text unchanged.
    int ImportSchema(const CString& strSchemaPath, CString& strText);

    // The broker's parameter file "<folder>/<name>Params.txt" (mode 0600:
    // it holds the database password in the clear, as the broker's tool
    // reads it); false unless the array holds the fourteen properties.
    static bool WriteParams(const CString& strFolder, const CString& strName, const srvlink2::AgentPropArray& props);
    // The broker's import batch "<folder>/Import<name>.bat"; written, never run.
    static bool WriteImportBatch(const CString& strFolder, const CString& strName);

    // 0 when the three jars exist, else 23 with the jar list as the argument.
    int CheckJars();
    // Lines of a file, each trimmed, empty ones dropped; false when it cannot be read.
    static bool ReadLines(const CString& strPath, CStringArray& lines);

    const CStringArray& GetGeneratedFiles() const { return m_aGenerated; }
    const CString& GetErrorArgument() const { return m_strErrorArgument; }
    // The argument vector of the last run (for the results and the tests).
    const std::vector<std::string>& GetLastCommand() const { return m_lastCommand; }

private:
    // Runs the translator in mode 'w' or 'r'; 0 or the mode's failure code.
    int Run(char cMode, const CString (&args)[4], const CString& strPrivate);

    CStringArray m_aGenerated;
    CString m_strErrorArgument;
    std::vector<std::string> m_lastCommand;
};

} // namespace bowright
