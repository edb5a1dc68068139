// Opening the login dialog offscreen, from its resource template to the first
// paint, beside a bare QDialog with the same controls built in code.
#include <qvcommon2/clogin.h>
#include <qvcommon2/qvcommon2.h>

#include "qvcommon2res.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>

#include <benchmark/benchmark.h>

#include <cstdlib>

namespace {

void BM_LoginDialogFromTemplate(benchmark::State& state)
{
    for (auto _ : state) {
        CLogin login;
        {
            CQvResourceSpan span;
            if (!login.Create(IDD_LOGIN)) {
                state.SkipWithError("the login template did not load");
                return;
            }
        }
        QWidget* w = login.GetWidget();
        w->show();
        const QPixmap painted = w->grab(); // the first paint
        benchmark::DoNotOptimize(painted.cacheKey());
        login.DestroyWindow();
    }
}
BENCHMARK(BM_LoginDialogFromTemplate)->Unit(benchmark::kMicrosecond);

void BM_BareQDialogBuiltInCode(benchmark::State& state)
{
    for (auto _ : state) {
        auto* dialog = new QDialog;
        dialog->setWindowTitle("Log On");
        dialog->resize(354, 176);
        auto place = [](QWidget* w, int x, int y, int cx, int cy) { w->setGeometry(x, y, cx, cy); };
        place(new QLabel("&Server:", dialog), 10, 16, 66, 13);
        auto* server = new QComboBox(dialog);
        server->setEditable(true);
        server->addItem("alpha");
        place(server, 81, 13, 177, 22);
        place(new QPushButton("&Browse...", dialog), 267, 11, 75, 23);
        place(new QLabel("&User name:", dialog), 10, 49, 66, 13);
        auto* user = new QComboBox(dialog);
        user->setEditable(true);
        user->addItem("guest");
        place(user, 81, 46, 177, 22);
        place(new QLabel("&Password:", dialog), 10, 81, 66, 13);
        auto* password = new QLineEdit(dialog);
        password->setEchoMode(QLineEdit::Password);
        place(password, 81, 78, 177, 23);
        place(new QCheckBox("&Remember this log-on", dialog), 81, 110, 177, 16);
        auto* ok = new QPushButton("OK", dialog);
        ok->setDefault(true);
        place(ok, 186, 141, 75, 23);
        place(new QPushButton("Cancel", dialog), 267, 141, 75, 23);
        dialog->show();
        const QPixmap painted = dialog->grab();
        benchmark::DoNotOptimize(painted.cacheKey());
        delete dialog;
    }
}
BENCHMARK(BM_BareQDialogBuiltInCode)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
