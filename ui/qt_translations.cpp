/*
 * Picks the interface language and gives the application Qt's own texts in it.
 */
#include "ui/qt_translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

bool install_qt_translations(QCoreApplication& application, const QLocale& locale) {
    // Qt's built-in texts are English already, so there is nothing to load.
    if (locale.language() == QLocale::C || locale.language() == QLocale::English) return false;
    // Owned by the application, which keeps it until it ends.
    auto* translator = new QTranslator(&application);
    if (!translator->load(locale, QStringLiteral("qtbase"), QStringLiteral("_"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        // Otherwise the unused translator would stay with the application until its end.
        delete translator;
        return false;
    }
    return QCoreApplication::installTranslator(translator);
}

QLocale interface_locale() {
    // The list is in order of preference, so the first entry wins; the system locale stands in for
    // an empty list.
    const QStringList languages = QLocale::system().uiLanguages();
    return languages.isEmpty() ? QLocale::system() : QLocale(languages.first());
}
