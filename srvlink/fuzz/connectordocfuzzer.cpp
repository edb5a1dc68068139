// Loads arbitrary bytes as a connector configuration file into a
// configuration document (with a stand-in cipher). A refused file must
// leave the document as it was; a file that loads must save, and what was
// saved must load again and save to the same bytes from then on. Crashes,
// leaks and undefined behaviour are failures.
#include <srvlink2/crzconnectorxml.h>
#include <utils/ztxmlparser.h>
#include <srvlink2/qvproperty.h>
#include <srvlink2/srvlink2.h>

#include <afx/msgbox.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

#include <unistd.h>

namespace {

using srvlink2::CRZConnectorXML;

// Sealed values are the text between "<" and ">"; anything else does not
// decrypt and is kept as read.
class FuzzDoc : public CRZConnectorXML {
public:
    FuzzDoc() : CRZConnectorXML("", "", srvlink2::HBX_BROKER, 0x02) {}

protected:
    bool EncryptValue(const CString& strClear, CString& strResult) override
    {
        strResult = "<" + strClear + ">";
        return true;
    }
    bool DecryptValue(const CString& strCipher, CString& strResult) override
    {
        const int n = strCipher.GetLength();
        if (n < 2 || strCipher[0] != '<' || strCipher[n - 1] != '>')
            return false;
        strResult = strCipher.Mid(1, n - 2);
        return true;
    }
    bool GenerateKey(CString& strKey) override
    {
        strKey = "fuzz-key";
        return true;
    }
};

std::string g_input;
std::string g_saved;

std::string ReadAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// What the document holds, as its saved text ("" when it does not save).
std::string Saved(FuzzDoc& doc, bool bServerSections)
{
    CString path(g_saved.c_str());
    if (!doc.SaveConnectorXML(path, bServerSections))
        return std::string();
    return ReadAll(g_saved);
}

bool Load(FuzzDoc& doc, const std::string& path)
{
    CString p(path.c_str());
    return doc.LoadConnectorXML(p);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    // xerces-c is started once for the whole run, not around every input.
    ZTXmlPlatform::HoldForProcess();
    AfxSetMessageBoxHandler([](const MessageBoxRequest&) { return IDOK; });
    HomeDirectory() = SRVLINK2_FUZZ_HOME;
    srvlink2::QvProperty::LoadStandard();
    const char* tmp = std::getenv("TMPDIR");
    const std::string folder = tmp != nullptr && *tmp != '\0' ? tmp : "/tmp";
    const std::string stem = folder + "/connectordoc" + std::to_string(getpid());
    g_input = stem + ".in.cfg";
    g_saved = stem + ".out.cfg";
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > (1u << 20))
        return 0;
    std::ofstream(g_input, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    FuzzDoc doc;
    const std::string before = Saved(doc, true);
    if (!Load(doc, g_input)) {
        // Refused: the document is still the new one.
        if (Saved(doc, true) != before)
            std::abort();
        return 0;
    }
    const bool bServerSections = doc.GetBrokerType() != srvlink2::TORNIX_BROKER;
    const std::string first = Saved(doc, bServerSections);
    if (first.empty())
        std::abort();
    // What was saved loads again; from the second save on, the bytes stay.
    FuzzDoc second;
    if (!Load(second, g_saved))
        std::abort();
    const std::string again = Saved(second, bServerSections);
    FuzzDoc third;
    if (again.empty() || !Load(third, g_saved) || Saved(third, bServerSections) != again)
        std::abort();
    std::remove(g_input.c_str());
    std::remove(g_saved.c_str());
    return 0;
}
