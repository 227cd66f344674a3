/*
 * Builds, drives and tears down one TfPIK window per test. open() must come first, since the
 * control lookups, key() and close() dereference the pointers it fills. markOutputs() before an
 * action and outputs() after it show whether the action wrote results.
 */
#include "window_fixture.h"

#include <QSettings>
#include <QTemporaryDir>

#include "ui/application.h"

// Settings the windows keep go to a folder of this process's own, so that
// suites run side by side do not share them, nor touch the user's.
void use_private_settings() {
    // Static, so every window of the process shares one folder, removed at exit.
    static QTemporaryDir folder;
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, folder.path());
}

bool WindowFixture::open(const std::string& separator) {
    use_private_settings();
    configure_application(*qApp);
    watcher_ = std::make_unique<ModalWatcher>();
    window_ = std::make_unique<TfPIK>(separator);
    window_->show();
    return QTest::qWaitForWindowActive(window_.get(), kWindowWaitMs);
}

void WindowFixture::close() {
    const QList<SeenBox> unexpected = watcher_->take();
    // QFAIL returns from this function, so both objects go first and a failing test leaves no
    // window open.
    window_.reset();
    watcher_.reset();
    if (!unexpected.isEmpty())
        QFAIL(qPrintable(QStringLiteral("unexpected box: ") + unexpected.first().text));
}

QString WindowFixture::focusName() const {
    const QWidget* focus = QApplication::focusWidget();
    return focus ? focus->objectName() : QStringLiteral("(none)");
}

QStringList WindowFixture::outputs() {
    return {edit("eI0")->text(), edit("eTmax")->text(), edit("eReady")->text()};
}

void WindowFixture::markOutputs() {
    edit("eI0")->setText("i");
    edit("eTmax")->setText("t");
    edit("eReady")->setText("r");
}

void WindowFixture::key(Qt::Key key, Qt::KeyboardModifiers modifiers) {
    QTest::keyClick(window_->windowHandle(), key, modifiers);
}

bool WindowFixture::tabTo(const char* name) {
    // Focus is checked before each press, so a control already focused gets no Tab; the final
    // comparison covers the twentieth press.
    for (int step = 0; step < 20 && focusName() != QLatin1String(name); ++step) key(Qt::Key_Tab);
    return focusName() == QLatin1String(name);
}
