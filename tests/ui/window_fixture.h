#pragma once

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <memory>

#include "modal_watcher.h"
#include "ui/PIKProg.h"

// How long a test waits for the window system (a window shown, activated,
// exposed) before it fails. Each wait ends as soon as its condition holds; the
// limit is long so that a loaded machine makes a suite slower, never red.
constexpr int kWindowWaitMs = 60000;

// A freshly built, shown and active main window for each test function, with
// a watcher that closes any modal box it opens.
class WindowFixture {
  public:
    // Builds the window; call from the test's init(). `separator` stands for
    // the one the program reads from the locale at start-up.
    bool open(const std::string& separator = ".");
    // Fails the test if a modal box appeared that the test did not take.
    void close();

    TfPIK& window() { return *window_; }
    ModalWatcher& boxes() { return *watcher_; }

    template <class Control = QWidget>
    Control* find(const char* name) {
        return window_->findChild<Control*>(QLatin1String(name));
    }
    QLineEdit* edit(const char* name) { return find<QLineEdit>(name); }
    QString focusName() const;
    // The texts of eI0, eTmax and eReady.
    QStringList outputs();
    // Fills eI0, eTmax and eReady with "i", "t" and "r", texts no calculation
    // writes, so that a test sees whether a button ran.
    void markOutputs();

    // Key presses go in through the window, as the keyboard's would.
    void key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
    // Moves the focus with Tab until `name` has it; false if it never does.
    bool tabTo(const char* name);

  private:
    std::unique_ptr<TfPIK> window_;
    std::unique_ptr<ModalWatcher> watcher_;
};
