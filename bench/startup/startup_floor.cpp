// The floor for the window's start-up time: the least a Qt Widgets program
// does to show a dialog whose size a layout computes, around one label.
#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QVBoxLayout>

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    QDialog dialog;
    auto* layout = new QVBoxLayout(&dialog);
    layout->addWidget(new QLabel(QStringLiteral("Расчет параметров импульса тока"), &dialog));
    dialog.show();
    return application.exec();
}
