// Deserialising the string form from arbitrary bytes: the combined record
// (both delimiters), a lone spec record and a lone business object record.
#include <adapterkit/busobjandspecserializer.h>
#include <adapterkit/businessobject.h>
#include <adapterkit/stringmessage.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::unique_ptr<char[]> text(new char[size + 1]);
    std::memcpy(text.get(), data, size);
    text[size] = '\0';
    delete BusObjAndSpecSerializer::deSerialize(text.get());
    delete BusObjAndSpecSerializer::deSerializeParentSpecAndKeys(text.get());
    {
        StringMessage message(text.get());
        BusObjSpec spec(message);
    }
    {
        StringMessage message(text.get());
        BusinessObject object(message);
        if (object.getSpecFor())
            delete object.toStringMessage();
    }
    return 0;
}
