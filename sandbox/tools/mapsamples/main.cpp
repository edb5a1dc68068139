// suite-sample-maps <folder>: writes the sample native map through the map
// model's writer as OrderToInvoice.ztm (schema 3, as the editor writes) and
// OrderToInvoice-schema1.ztm (schema 1, as the oldest maps were stored),
// each with the parameters its server definition has (<map>.params: one
// line "input|output <name> <business object> <version>" per source and
// destination window). The sandbox seeds its server from these files.
#include "ordermap.h"

#include <cstdio>
#include <string>

namespace {

bool WriteFile(const std::string& path, const std::vector<BYTE>& bytes)
{
    FILE* f = std::fopen(path.c_str(), "wb");
    if (f == nullptr)
        return false;
    const bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    return std::fclose(f) == 0 && ok;
}

bool WriteText(const std::string& path, const std::string& text)
{
    return WriteFile(path, std::vector<BYTE>(text.begin(), text.end()));
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <folder>\n", argv[0]);
        return 2;
    }
    const std::string folder = argv[1];
    mapwrightclassic::CNativeMapModel map;
    mapsamples::BuildOrderMap(map);
    const std::string params = mapsamples::ParameterLines(map);
    if (!WriteFile(folder + "/OrderToInvoice.ztm", map.ToBytes(3)) ||
        !WriteText(folder + "/OrderToInvoice.params", params) ||
        !WriteFile(folder + "/OrderToInvoice-schema1.ztm", map.ToBytes(1)) ||
        !WriteText(folder + "/OrderToInvoice-schema1.params", params)) {
        std::fprintf(stderr, "%s: cannot write into %s\n", argv[0], folder.c_str());
        return 1;
    }
    return 0;
}
