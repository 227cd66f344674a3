#include "ui/application.h"

#include <QApplication>
#include <QMessageBox>
#include <QPointer>
#include <QStringList>
#include <QStyleFactory>

#include "command/command_error.h"
#include "ui/pictures.h"

void configure_application(QApplication& application) {
    application.setStyle(QStyleFactory::create(QStringLiteral("Windows")));
    application.setWindowIcon(main_window_icon());
    // Wayland shells match the window to the installed desktop entry by this id.
    QGuiApplication::setDesktopFileName(QStringLiteral("org.example.pik"));
}

QString application_title(const QString& programFile) {
    const QString name = programFile.section(QLatin1Char('/'), -1).section(QLatin1Char('.'), 0, 0);
    return name.left(1).toUpper() + name.mid(1).toLower();
}

QString application_title() { return application_title(QCoreApplication::arguments().value(0)); }

void show_error_box(QWidget* parent, const QString& message) {
    QMessageBox box(QMessageBox::Critical, application_title(),
                    QString::fromStdString(pik::error_box_text(message.toStdString())),
                    QMessageBox::Ok, parent);
    // The message quotes what the user typed; it must never be read as markup.
    box.setTextFormat(Qt::PlainText);
    box.setWindowModality(Qt::ApplicationModal);
    // Left to itself the window system may activate no window, or another
    // one, once the box is gone; the user goes on where the error broke in.
    const QPointer<QWidget> active = QApplication::activeWindow();
    box.exec();
    if (active) active->activateWindow();
}
