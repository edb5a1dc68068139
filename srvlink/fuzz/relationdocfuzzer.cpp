// The relationship document reader under libFuzzer: the bytes, as a .ztr
// file, read into a definition and the definition's document built again.
// The console's encryption is a stand-in that needs no provider.
#include <utils/ztxmlparser.h>
#include <srvlink2/consolelink.h>
#include <srvlink2/crzexception.h>
#include <srvlink2/crzrelationdef.h>

#include <afx/cexception.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>

#include <unistd.h>

namespace {

class FuzzConsole : public srvlink2::ConsoleLink {
public:
    bool GenKey(CString& key) override
    {
        key = "fuzz-key";
        return true;
    }
    bool getEncrypt(const CString& text, const CString&, CString& result) override
    {
        result = text;
        return true;
    }
    bool getDecrypt(const CString& text, const CString& key, CString& result) override
    {
        if (key.IsEmpty())
            return false;
        result = text;
        return true;
    }
};

const std::string& DocumentPath()
{
    static const std::string path = [] {
        const char* tmp = std::getenv("TMPDIR");
        return std::string(tmp ? tmp : "/tmp") + "/relationdoc-fuzz-" + std::to_string(getpid()) + ".ztr";
    }();
    return path;
}

} // namespace

// xerces-c is started once for the whole run: starting and stopping it around
// every input would take most of each run's time.
extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    ZTXmlPlatform::HoldForProcess();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static FuzzConsole console;
    srvlink2::SetConsole(&console);
    {
        std::ofstream out(DocumentPath(), std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    srvlink2::CRZRelationDef def(CString("Fuzz"), CString());
    try {
        def.FromXml(DocumentPath().c_str());
        const CXmlElement root = def.ToXml();
        if (!root.IsNull())
            (void)root.ToString();
    } catch (const srvlink2::CRZException&) {
        // A document that is not XML, or two roles of one name.
    } catch (CFileException* e) {
        e->Delete();
    }
    return 0;
}
