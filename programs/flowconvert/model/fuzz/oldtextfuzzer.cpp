// The old diagram text under libFuzzer: any bytes read as one diagram by
// the model (reports are answered at once). What the
// reader builds is stored in the model's archive form, which must load
// again with as many top-level components.
#include <flowconvertmodel/cscneditmodel.h>

#include <afx/msgbox.h>

#include <QApplication>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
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
    // The model draws on the kit's scene: a widgets application on the
    // offscreen platform, which needs no display.
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    static QApplication app(*argc, *argv);
    // Reports are answered at once.
    AfxSetMessageBoxHandler(
        [](const MessageBoxRequest& request) { return AfxGetDefaultMessageBoxAnswer(request.type); });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    flowconvert::CScnEditModel model;
    std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
    model.ReadText(in);
    const std::vector<BYTE> bytes = model.StoreBytes();
    flowconvert::CScnEditModel loaded;
    if (!loaded.LoadBytes(bytes.data(), bytes.size()) || loaded.GetComponentCount() != model.GetComponentCount()) {
        std::fprintf(stderr, "old text: the stored diagram does not load again\n");
        std::abort();
    }
    return 0;
}
