#pragma once

class QCoreApplication;
class QLocale;

// Loads Qt's own translations (context menus, file dialogs, message boxes'
// buttons, the system's reasons in file errors) for `locale`'s language, if
// Qt has them; returns whether it did. Qt translates nothing by itself.
bool install_qt_translations(QCoreApplication& application, const QLocale& locale);

// The interface language, from LANGUAGE, LC_ALL, LC_MESSAGES and LANG.
QLocale interface_locale();
