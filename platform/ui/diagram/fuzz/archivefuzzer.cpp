// The diagram kit's archive form under libFuzzer: the bytes loaded into a
// model. A stream that loads is saved; what is saved must load again and
// save the same bytes. A stream that is refused (an unregistered class, a
// bad count or version) leaves the model empty and shows no message box.
// With SUITE_FUZZ_WRITE_SEEDS=<folder> the target first writes its seeds
// there: models built through the kit's own interface.
#include <diagramkit/odcomponent.h>
#include <diagramkit/odmodel.h>

#include <afx/fuzzwidgets.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

namespace {

int g_nBoxes = 0;

[[noreturn]] void Fail(const char* pszWhy)
{
    std::fprintf(stderr, "diagram archive: %s\n", pszWhy);
    std::abort();
}

void WriteSeed(const std::string& folder, const char* pszName, CODModel& model)
{
    const std::vector<BYTE> bytes = model.SaveToBytes();
    std::ofstream out(folder + "/" + pszName, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

void WriteSeeds(const std::string& folder)
{
    {
        CODModel model;
        WriteSeed(folder, "empty.odk", model);
    }
    CODModel model;
    model.SetSize(CSize(400, 300));
    auto* pRect = new CODRectComponent;
    pRect->SetRect(CRect(10, 10, 90, 50));
    pRect->SetName("body");
    pRect->SetFillColor(RGB(255, 255, 204));
    model.InsertComponent(pRect);
    auto* pText = new CODTextComponent;
    pText->SetText("Caption");
    pText->SetRect(CRect(10, 60, 90, 80));
    model.InsertComponent(pText);
    auto* pLine = new CODLineComponent;
    pLine->SetPoints({CPoint(0, 0), CPoint(50, 20), CPoint(80, 5)});
    model.InsertComponent(pLine);
    WriteSeed(folder, "shapes.odk", model);

    static const char kBox[] = "type Box\n"
                               "rect body 0 0 80 40 line=000000 fill=FFFFCC\n"
                               "group deco\n"
                               "  line tick 4 4 12 4\n"
                               "end\n"
                               "label caption 0 42 80 58 Box\n"
                               "port in 0 20\n"
                               "port out 80 20\n";
    CODModel linked;
    auto* pFirst = new CODSymbolComponent;
    auto* pSecond = new CODSymbolComponent;
    if (!pFirst->CreateFromText(kBox, sizeof kBox - 1) || !pSecond->CreateFromText(kBox, sizeof kBox - 1))
        Fail("the seed drawing was refused");
    pSecond->Translate(200, 0);
    linked.InsertComponent(pFirst);
    linked.InsertComponent(pSecond);
    auto* pLink = new CODLinkComponent;
    pLink->SetVertices({CPoint(80, 20), CPoint(140, 20), CPoint(200, 20)});
    pLink->SetArrow(CODLinkComponent::head, CODLinkComponent::arrowFilled);
    linked.InsertComponent(pLink);
    WriteSeed(folder, "symbols.odk", linked);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    // The kit's components and scene need a widgets application.
    afxfuzz::StartWidgets(argc, argv, &g_nBoxes);
    if (const char* pszFolder = std::getenv("SUITE_FUZZ_WRITE_SEEDS"))
        WriteSeeds(pszFolder);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    g_nBoxes = 0;
    CODModel first;
    if (!first.LoadFromBytes(data, size)) {
        if (first.GetComponentCount() != 0)
            Fail("a refused stream left components");
        if (g_nBoxes != 0)
            Fail("a refused stream showed a message");
        return 0;
    }
    const std::vector<BYTE> saved = first.SaveToBytes();
    if (saved.empty())
        Fail("a model that loaded saved nothing");
    CODModel second;
    if (!second.LoadFromBytes(saved.data(), saved.size()))
        Fail("the saved form was refused");
    if (second.GetComponentCount() != first.GetComponentCount())
        Fail("the component count changed on the way round");
    if (second.SaveToBytes() != saved)
        Fail("the saved form changed on the way round");
    if (g_nBoxes != 0)
        Fail("loading showed a message");
    return 0;
}
