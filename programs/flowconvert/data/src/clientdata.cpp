// The current form of a diagram's client data.
#include <flowconvertdata/clientdata.h>

#include <flowconvertmodel/cportattrib.h>
#include <flowconvertmodel/cscneditmodel.h>
#include <flowconvertmodel/cztlinks.h>
#include <flowconvertmodel/cztsymbols.h>

#include <diagramkit/odcomponent.h>

#include <cstring>

namespace flowconvert {

// Recognises, reads and writes diagram data made of a fixed header followed by the model's archive
// bytes. The reader tests the header before it loads the rest under a list of permitted component
// classes, and the writer puts the same header in front of a fresh archive, so that its result
// passes that test.
bool IsCurrentForm(const BYTE* pData, size_t nSize)
{
    // The header's closing zero is left out of the comparison but must be there as a byte: with a
    // size of 36, 35 bytes are compared and a block of exactly 35 is refused.
    const size_t nText = kClientDataHeaderSize - 1;
    return pData != nullptr && nSize > nText && std::memcmp(pData, kClientDataHeader, nText) == 0;
}

std::vector<CRuntimeClass*> ModelClasses()
{
    // A component class missing here makes every block that holds it unreadable, so a new symbol
    // or link class has to be added.
    return {RUNTIME_CLASS(CODComponent),      RUNTIME_CLASS(CODRectComponent), RUNTIME_CLASS(CODLineComponent),
            RUNTIME_CLASS(CODTextComponent),  RUNTIME_CLASS(CODPortComponent), RUNTIME_CLASS(CODSymbolComponent),
            RUNTIME_CLASS(CODLinkComponent),  RUNTIME_CLASS(CZTSymStart),      RUNTIME_CLASS(CZTSymEnd),
            RUNTIME_CLASS(CZTSymEndSuccess),  RUNTIME_CLASS(CZTSymEndFailure), RUNTIME_CLASS(CZTSymAction),
            RUNTIME_CLASS(CZTSymServiceCall), RUNTIME_CLASS(CZTSymSubdiagram), RUNTIME_CLASS(CZTSymIterator),
            RUNTIME_CLASS(CZTLinkTransition), RUNTIME_CLASS(CZTLinkService)};
}

bool ReadCurrentForm(CScnEditModel& model, const BYTE* pData, size_t nSize)
{
    if (!IsCurrentForm(pData, nSize) || nSize > kMaxClientData) {
        // A refused block also empties the model, so the caller never keeps an earlier diagram.
        model.Clear();
        return false;
    }
    // The ports' attributes are made by the drawings' own class names,
    // which the kit checks itself; the components only from the list.
    CODClassAllowList allowed(ModelClasses());
    // The list object lives until the function returns, so it is in force for the whole load.
    return model.LoadBytes(pData + kClientDataHeaderSize, nSize - kClientDataHeaderSize);
}

std::vector<BYTE> WriteCurrentForm(CScnEditModel& model)
{
    // Copies the closing zero too, which is why the reader skips the full header size.
    std::vector<BYTE> bytes(kClientDataHeader, kClientDataHeader + kClientDataHeaderSize);
    const std::vector<BYTE> archive = model.StoreBytes();
    bytes.insert(bytes.end(), archive.begin(), archive.end());
    return bytes;
}

} // namespace flowconvert
