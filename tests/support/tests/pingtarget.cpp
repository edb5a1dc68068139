// A top-level window and nothing else, for the driver's own tests of what
// it sees of a window from outside.
#include <QApplication>
#include <QWidget>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle("PingTarget");
    window.resize(200, 100);
    window.show();
    return app.exec();
}
