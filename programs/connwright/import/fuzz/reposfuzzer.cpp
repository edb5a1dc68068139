// Repository files (".in", ".out") and single connector files: arbitrary
// bytes read as a repository file (every connector block a new document)
// and loaded as a connector file of whichever kind they are. Each document
// that was read saves and loads again.
#include "importfuzz_p.h"

#include <connwrightimport/clegacyconnectorfile.h>

#include <afx/carray.h>

#include <memory>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* pData, std::size_t nSize)
{
    static const std::string input = importfuzz::FuzzPath("reposfuzz") + ".in";
    if (!importfuzz::TakeInput(input, pData, nSize))
        return 0;
    const CString path(input.c_str());
    connwright::CLegacyConnectorFile importer;
    CArray<srvlink2::CRZConnectorXML*> docs;
    const bool bRead = importer.ReadReposFile(path, docs);
    for (INT_PTR i = 0; i < docs.GetSize(); ++i) {
        std::unique_ptr<srvlink2::CRZConnectorXML> pDoc(docs[i]);
        importfuzz::CheckSavesAndLoads(*pDoc);
    }
    if (!bRead && docs.GetSize() != 0)
        std::abort(); // a refused file hands over no documents

    srvlink2::CRZConnectorXML* pLoaded = nullptr;
    if (importer.LoadConnectorFile(path, pLoaded)) {
        std::unique_ptr<srvlink2::CRZConnectorXML> pOwned(pLoaded);
        if (pOwned == nullptr)
            std::abort();
        importfuzz::CheckSavesAndLoads(*pOwned);
    } else if (pLoaded != nullptr) {
        std::abort(); // nothing read: no document of the importer's is left over
    }
    return 0;
}
