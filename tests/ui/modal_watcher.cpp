/*
 * A timer looks for a visible modal window every 10 ms and records it. The window then goes to the
 * waiting handler, or is closed if there is none. Tests collect the records with take(), which
 * also empties the list.
 */
#include "modal_watcher.h"

#include <QAbstractButton>
#include <QApplication>
#include <utility>

ModalWatcher::ModalWatcher() {
    connect(&timer_, &QTimer::timeout, this, &ModalWatcher::poll);
    timer_.start(10);
}

QList<SeenBox> ModalWatcher::take() { return std::exchange(seen_, {}); }

void ModalWatcher::answerNext(std::function<void(QWidget*)> handler) {
    // One handler is held at a time: a second call before a window appears replaces the first.
    answer_ = std::move(handler);
}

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
    }
    seen_.append(seen);
    if (answer_) {
        // Taken first: the handler may open the next modal window itself.
        std::exchange(answer_, {})(modal);
        return;
    }
    // Pressing OK lets the box end as if the user had accepted it; other windows are just closed.
    if (auto* box = qobject_cast<QMessageBox*>(modal)) {
        if (QAbstractButton* ok = box->button(QMessageBox::Ok)) {
            ok->click();
            return;
        }
    }
    modal->close();
}
