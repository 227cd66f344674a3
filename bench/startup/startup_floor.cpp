// The floor for the window's start-up time: the least a Qt Widgets program
// does to show a window of the same size.
#include <QApplication>
#include <QWidget>

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    QWidget window;
    window.setFixedSize(617, 388);
    window.show();
    return application.exec();
}
