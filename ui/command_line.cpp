/*
 * Decides from the command line and the environment whether the program must end before a window
 * is opened. The arguments are parsed against the program's own two options and a table of Qt's,
 * and the outcome is then tested in a fixed order: parse errors, stray arguments, help or version,
 * a missing display. Each of these ends with an exit status; what passes them all may at most
 * cause a notice about styles, and the start goes on.
 */
#include "ui/command_line.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QStringList>
#include <cstdio>

namespace {

constexpr int kUsageError = 64;  // EX_USAGE of sysexits.h
constexpr int kWriteError = 74;  // EX_IOERR

const char kDescription[] =
    "PIK: peak current of a pulse in a resistive-inductive load, in a window.\n"
    "Type the load's resistance and inductance, choose the source (the 50 Hz\n"
    "mains or a capacitor bank), type its parameters and press Enter: the\n"
    "window shows the peak current, the time of the peak and a status line.\n"
    "F2, or the context menu of either result box, opens a second window,\n"
    "\"Форма импульса тока\", with the pulse's curve and figures; the result\n"
    "boxes' tool tip says so.\n"
    "pik-calc runs the same calculation without a window.\n"
    "\n"
    "The window keeps its own style, so -style and QT_STYLE_OVERRIDE are not\n"
    "used: its layout sets each group's caption on the group's frame line, and\n"
    "styles that draw the frame below the caption would cross the first row\n"
    "of controls. Style sheets and fonts are honoured; the window grows where\n"
    "a text would not fit.\n"
    "\n"
    "Besides its own options the program takes the options of Qt:";

struct QtOption {
    const char* name;
    const char* valueName;  // empty for a switch
    const char* description;
};

// The options that Qt's GUI and widget application objects take from the
// command line themselves; they are passed on to Qt unchanged.
const QtOption kQtOptions[] = {
    {"platform", "name[:options]", "Qt: the platform plugin (xcb, wayland, offscreen, ...)."},
    {"platformpluginpath", "path", "Qt: where to look for platform plugins."},
    {"platformtheme", "name", "Qt: the platform theme (gtk3, xdgdesktopportal, ...)."},
    {"plugin", "name", "Qt: load a further plugin, such as an input device."},
    {"display", "host:screen", "Qt on X11: the X display to open."},
    {"geometry", "WxH+X+Y", "Qt on X11: the window's place (its size is fixed)."},
    {"qwindowgeometry", "WxH+X+Y", "Qt: the window's place (its size is fixed)."},
    {"qwindowtitle", "title", "Qt: the window's title."},
    {"qwindowicon", "file", "Qt: the window's icon."},
    {"reverse", "", "Qt: lay out right to left."},
    {"session", "id", "Qt: restore from a session manager's session."},
    {"style", "style", "Qt: a widget style; not used, see above."},
    {"stylesheet", "file", "Qt: a style sheet for the window."},
    {"widgetcount", "", "Qt: print the number of widgets left at the end."},
};

// True only if every byte was accepted and the flush succeeded as well. Output is buffered, so a
// full disk may show up only at the flush; checking fwrite alone could report an answer as written
// when it was not.
bool write(std::FILE* stream, const QString& text) {
    const QByteArray bytes = text.toUtf8();
    return std::fwrite(bytes.constData(), 1, std::size_t(bytes.size()), stream) ==
               std::size_t(bytes.size()) &&
           std::fflush(stream) == 0;
}

// Where Qt would look for a display: an explicit platform, or a window system
// named by the environment.
bool displayNamed(const QCommandLineParser& parser) {
    // One variable is enough, and one set to an empty text counts as unset. Only the presence of a
    // name is tested, not whether a display answers there.
    for (const char* variable : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"})
        if (!qEnvironmentVariableIsEmpty(variable)) return true;
    // An explicit platform counts too: `-platform offscreen` lets the window start with all three
    // variables unset.
    return parser.isSet(QStringLiteral("platform")) || parser.isSet(QStringLiteral("display"));
}

}  // namespace

// No application object is made for the parse: the window's start-up pays
// nothing for it.
std::optional<int> answer_without_window(int argc, char** argv) {
    QStringList arguments;
    // The program's own name stays in the list, because parse() skips the first entry.
    for (int i = 0; i < argc; ++i) arguments << QString::fromLocal8Bit(argv[i]);

    QCommandLineParser parser;
    // Qt's own options are words after a single dash.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    // The description holds Cyrillic letters and so is decoded as UTF-8; the option table below is
    // plain ASCII, for which Latin-1 will do.
    parser.setApplicationDescription(QString::fromUtf8(kDescription));
    const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")},
                                  QStringLiteral("Print this help and exit."));
    const QCommandLineOption version({QStringLiteral("v"), QStringLiteral("version")},
                                     QStringLiteral("Print the program's name and version."));
    parser.addOption(help);
    parser.addOption(version);
    // An empty value name makes a switch: -reverse stands alone, while -platform takes the next
    // word. Without the value name that word would be left over as an argument and refused below.
    for (const QtOption& option : kQtOptions)
        parser.addOption(QCommandLineOption(QString::fromLatin1(option.name),
                                            QString::fromLatin1(option.description),
                                            QString::fromLatin1(option.valueName)));

    // parse() fails on an unknown option or a missing value, but neither prints nor exits; both
    // are done here.
    if (!parser.parse(arguments)) {
        write(stderr, QStringLiteral("pik: %1\nTry 'pik --help'.\n").arg(parser.errorText()));
        return kUsageError;
    }
    if (!parser.positionalArguments().isEmpty()) {
        write(stderr, QStringLiteral("pik: takes no argument, got '%1'\nTry 'pik --help'.\n")
                          .arg(parser.positionalArguments().first()));
        return kUsageError;
    }
    // Tested before the display, so that both are answered without one. If both options are given,
    // the help text replaces the version line.
    if (parser.isSet(help) || parser.isSet(version)) {
        QString text = QStringLiteral("pik " PIK_VERSION "\n");
        if (parser.isSet(help)) {
            // The usage line names the program as it was started, which the
            // parser takes from an application object; a core one opens no
            // window system.
            int count = argc;
            // The application object keeps a reference to the count, so it gets a copy declared
            // before it, which outlives it. The object is gone again at the end of this block.
            const QCoreApplication core(count, argv);
            text = parser.helpText();
        }
        if (write(stdout, text)) return 0;
        std::fputs("pik: cannot write the answer to standard output\n", stderr);
        return kWriteError;
    }
    // With no display QApplication would abort the process, so the program ends here first, with a
    // hint and an ordinary exit status.
    if (!displayNamed(parser)) {
        write(stderr, QStringLiteral("pik: no display to open (DISPLAY and WAYLAND_DISPLAY are "
                                     "unset): run it as 'xvfb-run -a pik', or calculate "
                                     "without a window with pik-calc\n"));
        return 1;
    }
    // Only a notice: the start goes on, whether or not it could be written.
    if (parser.isSet(QStringLiteral("style")) || !qEnvironmentVariableIsEmpty("QT_STYLE_OVERRIDE"))
        write(stderr, QStringLiteral("pik: the window keeps its own style (see pik --help)\n"));
    return std::nullopt;
}
