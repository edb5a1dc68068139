// The older configuration file (".cfg"): arbitrary bytes read into a new
// connector document; a document that was read saves and loads again.
#include "importfuzz_p.h"

#include <connwrightimport/clegacyconnectorfile.h>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* pData, std::size_t nSize)
{
    static const std::string input = importfuzz::FuzzPath("configfuzz") + ".cfg";
    if (!importfuzz::TakeInput(input, pData, nSize))
        return 0;
    connwright::CLegacyConnectorFile importer;
    srvlink2::CRZConnectorXML doc("", "", srvlink2::HBX_BROKER, 260);
    if (importer.ReadConfigFile(CString(input.c_str()), &doc))
        importfuzz::CheckSavesAndLoads(doc);
    return 0;
}
