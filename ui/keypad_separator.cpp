/*
 * Swallows a press of the keypad's decimal key in an edit box and sends the box a second key event
 * that types the chosen separator. One filter object, owned by the window, serves all its edit
 * boxes.
 */
#include "ui/keypad_separator.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>

KeypadSeparator::KeypadSeparator(const QString& separator, QObject* parent)
    : QObject(parent), separator_(separator) {}

void install_keypad_separator(QWidget& window, const QString& separator) {
    auto* filter = new KeypadSeparator(separator, &window);
    // Only boxes that exist now are found, so the call must come after the window has built its
    // controls.
    for (QLineEdit* box : window.findChildren<QLineEdit*>()) box->installEventFilter(filter);
}

bool KeypadSeparator::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress) return false;
    const auto* key = static_cast<QKeyEvent*>(event);
    const bool decimalKey = (key->modifiers() & Qt::KeypadModifier) &&
                            (key->key() == Qt::Key_Period || key->key() == Qt::Key_Comma);
    // A key that already types the separator goes through untouched.
    if (!decimalKey || key->text() == separator_) return false;
    // The same key again, without the keypad's mark so that it passes here
    // once, typing the separator.
    QKeyEvent typed(QEvent::KeyPress, key->key(), key->modifiers() & ~Qt::KeypadModifier,
                    separator_, key->isAutoRepeat(), ushort(key->count()));
    QCoreApplication::sendEvent(watched, &typed);
    // Stops the original press, which would otherwise type its own character as well.
    return true;
}
