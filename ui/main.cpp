/*
 * Starts the window program and runs its event loop. The order matters: the command line is
 * answered before any application object exists, and translations and style are in place before
 * the window is built.
 */
#include <QApplication>
#include <QLocale>
#include <optional>

#include "locale/decimal_separator.h"
#include "ui/PIKProg.h"
#include "ui/application.h"
#include "ui/command_line.h"
#include "ui/qt_translations.h"
#include "ui/unreachable_display.h"
#include "ui/waveform_entry.h"

int main(int argc, char** argv) {
    if (const std::optional<int> status = answer_without_window(argc, argv)) return *status;
    // Held in an optional so that it can end right after QApplication is constructed, not at the
    // end of main.
    std::optional<UnreachableDisplayGuard> displayGuard(std::in_place);
    QApplication application(argc, argv);
    displayGuard.reset();
    install_qt_translations(application, interface_locale());
    // Read once: a later change of the system's settings is seen at the next start.
    std::string separator = pik::system_decimal_separator();
    configure_application(application);
    TfPIK window(std::move(separator));
    install_waveform_entry(window);
    window.show();
    return application.exec();
}
