// CStdUtils: static helpers for the browser, wildcard patterns, running a
// Java main class inside the process, and whole-file reads and writes.
#pragma once

#include <utilscore/utilscore_export.h>

#include <afx/cstring.h>

class UTILSCORE_EXPORT CStdUtils {
public:
    // Opens <program folder><strPage> with the browser registered under
    // HKEY_CLASSES_ROOT, else with the desktop's opener as a file:// address.
    static bool BrowseHtml(const CString& strPage);
    // 1 when the whole text matches the pattern ("*" any run, "?" any one
    // character, other characters without regard to case), else 0.
    static int CheckPattern(const char* pszText, const char* pszPattern);
    // Runs a Java main class in this process's Java VM (created on first use)
    // with java-launcher-style arguments: options, the class, its arguments.
    // True when main returns without an exception.
    static bool RunJava(int argc, ...);
    // The process's one Java VM: JNI_CreateJavaVM of the VM library, loaded
    // once per process (arguments as JNI's: JavaVM**, JNIEnv**,
    // JavaVMInitArgs*); JNI_ERR (-1) when no VM library can be loaded.
    static int CreateJavaVM(void** ppVm, void** ppEnv, void* pInitArgs);
    // The Java VM already running in this process (whoever created it), or null.
    static void* GetCreatedJavaVM();
    // Creates or truncates the file and writes the bytes; false when it cannot
    // be opened (a write error throws CFileException*).
    static bool SaveToFile(const void* pBuffer, unsigned long nLength, const char* pszPath);
    // Saves the bytes into a new temporary file; its path, or empty on failure.
    static CString SaveToTempFile(const void* pBuffer, unsigned long nLength);
    // Reads the whole file as text (up to the first zero byte); false when it
    // cannot be opened.
    static bool LoadFromTextFile(const char* pszPath, CString& strText);

private:
    static int _checkPattern(const char* pszText, const char* pszPattern);
};
