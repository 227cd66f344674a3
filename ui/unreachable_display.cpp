#include "ui/unreachable_display.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QtGlobal>
#include <cstdio>
#include <cstdlib>
#include <utility>

namespace {

struct Message {
    QtMsgType type;
    QByteArray category;
    QString text;
};

QtMessageHandler previous = nullptr;
// The platform plugins' warnings, held back until the application is made.
QList<Message> held;
// The display a platform plugin said it could not connect to.
QString unreachable;

QString named_display() {
    if (!unreachable.isEmpty()) return unreachable;
    const QString x = qEnvironmentVariable("DISPLAY"),
                  wayland = qEnvironmentVariable("WAYLAND_DISPLAY");
    return x.isEmpty() ? wayland : wayland.isEmpty() ? x : wayland + QStringLiteral(" / ") + x;
}

// Qt's platform plugins warn that they could not connect, then Qt ends the
// program from qFatal, which would abort with a core dump and a paragraph
// about reinstalling. Qt offers no other way to learn of the failure than
// its messages: their categories are the plugins' own (Qt 6).
void handler(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    const QByteArray category(context.category ? context.category : "");
    if (type == QtFatalMsg) {
        const QByteArray line = QStringLiteral(
                                    "pik: cannot connect to the display %1: is its "
                                    "server running and open to this user? Calculate "
                                    "without a window with pik-calc\n")
                                    .arg(named_display())
                                    .toLocal8Bit();
        std::fwrite(line.constData(), 1, std::size_t(line.size()), stderr);
        std::fflush(stderr);
        std::_Exit(1);
    }
    if (category.startsWith("qt.qpa.")) {
        const QLatin1String xcbFailure("could not connect to display");
        if (category == "qt.qpa.xcb" && message.contains(xcbFailure))
            unreachable = message.section(xcbFailure, 1).trimmed();
        held.append({type, category, message});
        return;
    }
    previous(type, context, message);
}

}  // namespace

UnreachableDisplayGuard::UnreachableDisplayGuard() { previous = qInstallMessageHandler(handler); }

// The application was made: the plugins' warnings were about something else.
UnreachableDisplayGuard::~UnreachableDisplayGuard() {
    qInstallMessageHandler(previous);
    for (const Message& m : std::exchange(held, {})) {
        const QMessageLogContext context(nullptr, 0, nullptr, m.category.constData());
        previous(m.type, context, m.text);
    }
}
