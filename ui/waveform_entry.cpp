/*
 * Connects the main window to the waveform window, which is made through the factory on the first
 * open() and afterwards only shown and raised. The main window's signals leave their outcome in
 * lastCalculation_ or lastCheckMessage_, of which at most one is filled at a time. A visible
 * window is told at once through showLast; a hidden one catches up from the same two fields when
 * it is opened again.
 */
#include "ui/waveform_entry.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QShortcut>

#include "ui/PIKProg.h"
#include "ui/application.h"
#include "ui/waveform_module_loader.h"

QString waveform_menu_text() { return QStringLiteral("Форма импульса тока..."); }

// The window must already hold eI0 and eTmax, which are used without a test; without bClear only
// the link to cleared is left out. The window becomes the parent and deletes this object.
WaveformEntry::WaveformEntry(TfPIK& window, WaveformDisplayFactory factory)
    : QObject(&window), window_(window), factory_(std::move(factory)) {
    setObjectName(QStringLiteral("waveformEntry"));
    auto* shortcut = new QShortcut(QKeySequence(Qt::Key_F2), &window);
    shortcut->setObjectName(QStringLiteral("waveformShortcut"));
    shortcut->setContext(Qt::WindowShortcut);
    connect(shortcut, &QShortcut::activated, this, &WaveformEntry::open);
    for (const char* name : {"eI0", "eTmax"}) {
        auto* box = window.findChild<QLineEdit*>(QLatin1String(name));
        addMenuEntry(box);
        box->setToolTip(waveform_tool_tip());
    }
    connect(&window, &TfPIK::calculated, this, &WaveformEntry::calculated);
    connect(&window, &TfPIK::checkFailed, this, &WaveformEntry::checkFailed);
    if (auto* clear = window.findChild<QPushButton*>(QStringLiteral("bClear")))
        connect(clear, &QPushButton::clicked, this, &WaveformEntry::cleared);
}

QString waveform_tool_tip() { return QStringLiteral("Форма импульса тока: F2"); }

void WaveformEntry::addMenuEntry(QLineEdit* box) {
    // The box now sends a signal instead of showing its own menu, so showMenu has to build the
    // standard entries itself.
    box->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(box, &QWidget::customContextMenuRequested, this,
            [this, box](const QPoint& at) { showMenu(box, at); });
}

// The box's own entries, then the one that opens the window.
void WaveformEntry::showMenu(QLineEdit* box, const QPoint& at) {
    QMenu* menu = box->createStandardContextMenu();
    // The caller owns the standard menu, and popup returns while it is still open, so the menu
    // deletes itself on closing.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->addSeparator();
    QAction* entry = menu->addAction(waveform_menu_text());
    entry->setObjectName(QStringLiteral("waveformMenuEntry"));
    connect(entry, &QAction::triggered, this, &WaveformEntry::open);
    menu->popup(box->mapToGlobal(at));
}

void WaveformEntry::open() {
    if (!widget_) {
        QString error;
        std::unique_ptr<WaveformDisplay> display = factory_(window_.decimalSeparator(), error);
        if (!display) {
            // widget_ stays null after a failure, so the next open() tries the factory again.
            show_error_box(&window_,
                           QStringLiteral("Окно формы импульса тока не открылось: ") + error);
            return;
        }
        // From here Qt owns the window through its parent, so the unique_ptr must let go or it
        // would be deleted twice. display_ may be used only while widget_ is not null.
        display_ = display.release();
        widget_ = display_->widget();
        // Setting a parent without Qt::Window would embed the widget in the main window. The call
        // also hides it, so the visibility test below leads to showLast for a new window.
        widget_->setParent(&window_, widget_->windowFlags() | Qt::Window);
        display_->placeBeside(window_);
    }
    // A closed window was not kept up to date.
    if (!widget_->isVisible()) showLast();
    widget_->show();
    widget_->raise();
    widget_->activateWindow();
}

// The boxes the calculation read, the load's and the enabled source's,
// captioned by the labels beside them.
QList<QPair<QString, QString>> WaveformEntry::typedInputs() const {
    QList<QPair<QString, QString>> inputs;
    for (const char* name : {"eR", "eL", "eEd", "eRi", "eTImp", "eC", "eUC", "eRiC"}) {
        const auto* box = window_.findChild<QLineEdit*>(QLatin1String(name));
        // The text is taken as typed, not as a number; a disabled box is left out.
        if (box && box->isEnabled()) inputs.append({box->accessibleName(), box->text()});
    }
    return inputs;
}

void WaveformEntry::calculated(const pik::TPulseParams& params, bool capacitor,
                               const pik::TPeak& peak, const QString& I0, const QString& Tmax) {
    const auto* ready = window_.findChild<QLineEdit*>(QStringLiteral("eReady"));
    // The values follow the order of the struct's fields; I0 and Tmax are both strings, so
    // swapping them would still compile. The status is read from eReady now, so it must be written
    // before the signal is sent.
    lastCalculation_ = WaveformCalculation{
        params, capacitor, peak, I0, Tmax, typedInputs(), ready ? ready->text() : QString()};
    lastCheckMessage_.clear();
    if (widget_ && widget_->isVisible()) showLast();
}

void WaveformEntry::checkFailed(const QString& message) {
    lastCalculation_.reset();
    lastCheckMessage_ = message;
    if (widget_ && widget_->isVisible()) showLast();
}

void WaveformEntry::cleared() {
    lastCalculation_.reset();
    lastCheckMessage_.clear();
    // A hidden window is told as well: with both fields empty showLast does nothing, and the old
    // curve would still be there on reopening.
    if (widget_) display_->showNothingYet();
}

void WaveformEntry::showLast() {
    if (lastCalculation_)
        display_->showCalculation(*lastCalculation_);
    else if (!lastCheckMessage_.isEmpty())
        display_->showCheckFailed(lastCheckMessage_);
}

WaveformEntry* install_waveform_entry(TfPIK& window) {
    return install_waveform_entry(window, waveform_module_factory());
}

WaveformEntry* install_waveform_entry(TfPIK& window, WaveformDisplayFactory factory) {
    return new WaveformEntry(window, std::move(factory));
}
