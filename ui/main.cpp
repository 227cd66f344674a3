#include <QApplication>

#include "locale/decimal_separator.h"
#include "ui/PIKProg.h"
#include "ui/application.h"

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    // Read once: a later change of the system's settings is seen at the next start.
    std::string separator = pik::system_decimal_separator();
    configure_application(application);
    TfPIK window(std::move(separator));
    window.show();
    return application.exec();
}
