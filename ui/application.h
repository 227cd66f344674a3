#pragma once

#include <QString>

class QApplication;
class QWidget;

// Gives the application its look and its icon. The window's layout was drawn
// for captions that sit on the group boxes' frame lines, as Qt's Windows style
// draws them; other styles set the frame below the caption, into the controls.
void configure_application(QApplication& application);

// The title a program file gives the application: the file name without its
// folder and without anything from its first full stop on, capitalised, with
// every later letter in lower case ("CALC.NEW.EXE" gives "Calc").
QString application_title(const QString& programFile);

// The title of the running program, from the file it was started as.
QString application_title();

// Shows an error that ended a command: `message` with a full stop appended,
// captioned with the application title, modal to the whole program.
void show_error_box(QWidget* parent, const QString& message);
