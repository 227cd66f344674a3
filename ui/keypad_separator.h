#pragma once

#include <QObject>
#include <QString>

class QWidget;

// Makes the keypad's decimal key type `separator` in every edit box of
// `window`, as spreadsheets and calculators on Linux do: X keyboard layouts
// give that key the layout's own character, a full stop under the US layout
// whatever the locale, and the box would then hold no number. The main
// keyboard's full stop and comma stay what they are.
void install_keypad_separator(QWidget& window, const QString& separator);

class KeypadSeparator : public QObject {
  public:
    KeypadSeparator(const QString& separator, QObject* parent);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    const QString separator_;
};
