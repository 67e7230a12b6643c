// The floor of the start-up measure: the toolkit's own time to put an empty window on the display.

#include <QApplication>
#include <QWidget>

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    QWidget window;
    window.setWindowTitle("Bos pencere");
    window.resize(1280, 720);
    window.show();
    return QApplication::exec();
}
