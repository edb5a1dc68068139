// Message set files (".set"): arbitrary bytes read as records of names and
// message ids; every name read holds only letters, digits and "_", and the
// records merge into a connector's list as the page's load does
// (a new name added, a listed one kept).
#include "importfuzz_p.h"

#include <connwrightimport/clegacyconnectorfile.h>

#include <srvlink2/connbo.h>

#include <utils/utilfunc.h>

#include <afx/clist.h>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* pData, std::size_t nSize)
{
    static const std::string input = importfuzz::FuzzPath("messagesetfuzz") + ".set";
    if (!importfuzz::TakeInput(input, pData, nSize))
        return 0;
    connwright::CLegacyConnectorFile importer;
    CList<srvlink2::_S_ConnBO_Brakko*> records;
    const bool bRead = importer.ReadMessageSetFile(CString(input.c_str()), records);
    srvlink2::CRZConnectorXML doc("", "", srvlink2::HBX_BROKER, 260);
    while (!records.IsEmpty()) {
        srvlink2::_S_ConnBO_Brakko* pRecord = records.RemoveHead();
        if (!CUtilFunc::is_name_alphanumeric(pRecord->name))
            std::abort();
        if (bRead && !pRecord->name.IsEmpty() && doc.FindSupportedBoBrakko(pRecord->name) == nullptr) {
            doc.AddBObjBrakko(pRecord->name, pRecord->msgId);
            const srvlink2::_S_ConnBO_Brakko* pAdded = doc.FindSupportedBoBrakko(pRecord->name);
            if (pAdded == nullptr || pAdded->msgId != pRecord->msgId)
                std::abort();
        }
        delete pRecord;
    }
    return 0;
}
