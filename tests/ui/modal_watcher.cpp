#include "modal_watcher.h"

#include <QAbstractButton>
#include <QApplication>
#include <utility>

ModalWatcher::ModalWatcher() {
    connect(&timer_, &QTimer::timeout, this, &ModalWatcher::poll);
    timer_.start(10);
}

QList<SeenBox> ModalWatcher::take() { return std::exchange(seen_, {}); }

void ModalWatcher::poll() {
    QWidget* modal = QApplication::activeModalWidget();
    if (!modal || !modal->isVisible()) return;
    SeenBox seen;
    seen.title = modal->windowTitle();
    seen.modality = modal->windowModality();
    if (auto* box = qobject_cast<QMessageBox*>(modal)) {
        seen.text = box->text();
        seen.icon = box->icon();
        seen.buttons = box->standardButtons();
        seen.format = box->textFormat();
        seen_.append(seen);
        if (QAbstractButton* ok = box->button(QMessageBox::Ok)) {
            ok->click();
            return;
        }
    } else {
        seen_.append(seen);
    }
    modal->close();
}
