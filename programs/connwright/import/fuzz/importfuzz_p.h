// Shared by the importer's fuzz targets: a console whose cipher needs no
// provider (a sealed value is "enc:" and the text; it opens only under a
// key), the standard template of the tests' stand-in installation, boxes
// answered at once, and the input written to a file of the target's own.
#pragma once

#include <srvlink2/consolelink.h>
#include <srvlink2/crzconnectorxml.h>
#include <srvlink2/qvproperty.h>
#include <srvlink2/srvlink2.h>

#include <afx/cstring.h>
#include <afx/msgbox.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include <unistd.h>

namespace importfuzz {

class FuzzConsole : public srvlink2::ConsoleLink {
public:
    bool GenKey(CString& key) override
    {
        key = "fuzz-key";
        return true;
    }
    bool getEncrypt(const CString& text, const CString& key, CString& result) override
    {
        if (key.IsEmpty())
            return false;
        result = "enc:" + text;
        return true;
    }
    bool getDecrypt(const CString& text, const CString& key, CString& result) override
    {
        if (key.IsEmpty() || text.Left(4) != "enc:")
            return false;
        result = text.Mid(4);
        return true;
    }
};

// A file of the target's own in $TMPDIR, named after the process.
inline std::string FuzzPath(const char* pszName)
{
    const char* pszTmp = std::getenv("TMPDIR");
    const std::string folder = pszTmp != nullptr && *pszTmp != '\0' ? pszTmp : "/tmp";
    return folder + "/" + pszName + std::to_string(getpid());
}

inline void WriteInput(const std::string& path, const std::uint8_t* pData, std::size_t nSize)
{
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(pData), static_cast<std::streamsize>(nSize));
}

// Writes an input of at most 1 MiB to the file; false for a larger one,
// which the target passes over.
inline bool TakeInput(const std::string& path, const std::uint8_t* pData, std::size_t nSize)
{
    if (nSize > (1u << 20))
        return false;
    WriteInput(path, pData, nSize);
    return true;
}

// Once per process: boxes answered, the standard template, the console.
inline void Start()
{
    static FuzzConsole console;
    AfxSetMessageBoxHandler([](const MessageBoxRequest&) { return IDOK; });
    HomeDirectory() = CONNWRIGHT_FUZZ_HOME;
    srvlink2::QvProperty::LoadStandard();
    srvlink2::SetConsole(&console);
}

// A document that was read saves, and what it saved loads again.
inline void CheckSavesAndLoads(srvlink2::CRZConnectorXML& doc)
{
    static const std::string saved = FuzzPath("importfuzz-saved") + ".cfg";
    CString path(saved.c_str());
    if (!doc.SaveConnectorXML(path, doc.GetBrokerType() != srvlink2::TORNIX_BROKER)) {
        std::fprintf(stderr, "a document that was read does not save\n");
        std::abort();
    }
    srvlink2::CRZConnectorXML again("", "", srvlink2::HBX_BROKER, 260);
    if (!again.LoadConnectorXML(path)) {
        std::fprintf(stderr, "what a document that was read saved does not load\n");
        std::abort();
    }
    std::remove(saved.c_str());
}

} // namespace importfuzz
