// A diagram's client data under libFuzzer: any bytes, after the current
// form's header, read through the allow-list of the model's classes. What
// loads is written again and must load again. With
// SUITE_FUZZ_WRITE_SEEDS=<folder> the target first writes a seed there: a
// diagram read from old text, in the current form.
#include <flowconvertdata/clientdata.h>
#include <flowconvertmodel/cscneditmodel.h>

#include <afx/msgbox.h>

#include <QApplication>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

// fontconfig keeps the caches of the fonts a label's text falls back to
// until the process ends: reports wholly inside it are not ours.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libfontconfig.so\n";
}

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    static QApplication app(*argc, *argv);
    AfxSetMessageBoxHandler(
        [](const MessageBoxRequest& request) { return AfxGetDefaultMessageBoxAnswer(request.type); });
    if (const char* pszFolder = std::getenv("SUITE_FUZZ_WRITE_SEEDS")) {
        flowconvert::CScnEditModel model;
        std::istringstream in("#CStartSymbol\n*InstID:1\n*Label:Go\n#CActivitySymbol\n*InstID:2\n*Rect:(0,100),(0,0)\n"
                              "*CodeFragment:x();\n#CCtrlFloLink\n*InstID:3\n*Connection:(1,0)->(2,0)\n"
                              "*Type:Transition:a > 1\n#CColTextComp\n*Desc:note\n*Rect:(200,0),(300,40)\n");
        model.ReadText(in);
        const std::vector<BYTE> bytes = flowconvert::WriteCurrentForm(model);
        std::ofstream out(std::string(pszFolder) + "/diagram.bin", std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::vector<BYTE> block(flowconvert::kClientDataHeader,
                            flowconvert::kClientDataHeader + flowconvert::kClientDataHeaderSize);
    block.insert(block.end(), data, data + size);
    flowconvert::CScnEditModel model;
    if (!flowconvert::ReadCurrentForm(model, block.data(), block.size())) {
        if (model.GetComponentCount() != 0) {
            std::fprintf(stderr, "client data: a refused block left components\n");
            std::abort();
        }
        return 0;
    }
    const std::vector<BYTE> again = flowconvert::WriteCurrentForm(model);
    flowconvert::CScnEditModel back;
    if (!flowconvert::ReadCurrentForm(back, again.data(), again.size())) {
        std::fprintf(stderr, "client data: what was written does not load again\n");
        std::abort();
    }
    return 0;
}
