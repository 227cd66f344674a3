#include "window_fixture.h"

#include "ui/application.h"

bool WindowFixture::open(const std::string& separator) {
    configure_application(*qApp);
    watcher_ = std::make_unique<ModalWatcher>();
    window_ = std::make_unique<TfPIK>(separator);
    window_->show();
    return QTest::qWaitForWindowActive(window_.get());
}

void WindowFixture::close() {
    const QList<SeenBox> unexpected = watcher_->take();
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
    for (int step = 0; step < 20 && focusName() != QLatin1String(name); ++step) key(Qt::Key_Tab);
    return focusName() == QLatin1String(name);
}
