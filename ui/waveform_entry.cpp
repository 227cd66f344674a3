#include "ui/waveform_entry.h"

#include <QAction>
#include <QLineEdit>
#include <QMenu>
#include <QShortcut>

#include "ui/PIKProg.h"
#include "ui/waveform_window.h"

QString waveform_menu_text() { return QStringLiteral("Форма импульса тока..."); }

WaveformEntry::WaveformEntry(TfPIK& window) : QObject(&window), window_(window) {
    setObjectName(QStringLiteral("waveformEntry"));
    auto* shortcut = new QShortcut(QKeySequence(Qt::Key_F2), &window);
    shortcut->setObjectName(QStringLiteral("waveformShortcut"));
    shortcut->setContext(Qt::WindowShortcut);
    connect(shortcut, &QShortcut::activated, this, &WaveformEntry::open);
    for (const char* name : {"eI0", "eTmax"})
        addMenuEntry(window.findChild<QLineEdit*>(QLatin1String(name)));
    connect(&window, &TfPIK::calculated, this, &WaveformEntry::calculated);
    connect(&window, &TfPIK::checkFailed, this, &WaveformEntry::checkFailed);
}

void WaveformEntry::addMenuEntry(QLineEdit* box) {
    box->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(box, &QWidget::customContextMenuRequested, this,
            [this, box](const QPoint& at) { showMenu(box, at); });
}

// The box's own entries, then the one that opens the window.
void WaveformEntry::showMenu(QLineEdit* box, const QPoint& at) {
    QMenu* menu = box->createStandardContextMenu();
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->addSeparator();
    QAction* entry = menu->addAction(waveform_menu_text());
    entry->setObjectName(QStringLiteral("waveformMenuEntry"));
    connect(entry, &QAction::triggered, this, &WaveformEntry::open);
    menu->popup(box->mapToGlobal(at));
}

void WaveformEntry::open() {
    if (!waveform_) waveform_ = new WaveformWindow(window_.decimalSeparator(), &window_);
    // A closed window was not kept up to date.
    if (!waveform_->isVisible()) showLast();
    waveform_->show();
    waveform_->raise();
    waveform_->activateWindow();
}

void WaveformEntry::calculated(const pik::TPulseParams& params, bool capacitor,
                               const pik::TPeak& peak, const QString& I0, const QString& Tmax) {
    lastCalculation_ = WaveformCalculation{params, capacitor, peak, I0, Tmax};
    lastCheckMessage_.clear();
    if (waveform_ && waveform_->isVisible()) showLast();
}

void WaveformEntry::checkFailed(const QString& message) {
    lastCalculation_.reset();
    lastCheckMessage_ = message;
    if (waveform_ && waveform_->isVisible()) showLast();
}

void WaveformEntry::showLast() {
    if (lastCalculation_)
        waveform_->showCalculation(*lastCalculation_);
    else if (!lastCheckMessage_.isEmpty())
        waveform_->showCheckFailed(lastCheckMessage_);
}

WaveformEntry* install_waveform_entry(TfPIK& window) { return new WaveformEntry(window); }
