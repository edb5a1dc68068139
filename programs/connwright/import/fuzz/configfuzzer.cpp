// The older configuration file (".cfg"): arbitrary bytes read into a new
// connector document; a document that was read saves and loads again.
#include <utils/ztxmlparser.h>
#include "importfuzz_p.h"

#include <connwrightimport/clegacyconnectorfile.h>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    // xerces-c is started once for the whole run, not around every input.
    ZTXmlPlatform::HoldForProcess();
    importfuzz::Start();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* pData, std::size_t nSize)
{
    if (nSize > (1u << 20))
        return 0;
    static const std::string input = importfuzz::FuzzPath("configfuzz") + ".cfg";
    importfuzz::WriteInput(input, pData, nSize);
    connwright::CLegacyConnectorFile importer;
    srvlink2::CRZConnectorXML doc("", "", srvlink2::HBX_BROKER, 260);
    if (importer.ReadConfigFile(CString(input.c_str()), &doc))
        importfuzz::CheckSavesAndLoads(doc);
    return 0;
}
