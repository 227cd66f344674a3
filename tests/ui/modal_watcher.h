#pragma once

#include <QList>
#include <QMessageBox>
#include <QObject>
#include <QString>
#include <QTimer>
#include <functional>

// What a test saw of a modal box before closing it.
struct SeenBox {
    QString title;
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QMessageBox::StandardButtons buttons;
    Qt::TextFormat format = Qt::AutoText;
    Qt::WindowModality modality = Qt::NonModal;
};

// A modal box runs its own event loop inside the handler that opened it, so a
// test that triggers one would wait for ever. This watcher polls for modal
// boxes from a timer, records each and closes it, so that the test can check
// what appeared, and fail instead of hanging on a box it did not expect.
class ModalWatcher : public QObject {
  public:
    ModalWatcher();
    // The boxes seen since the last call, oldest first.
    QList<SeenBox> take();
    // The next modal window goes to `handler` instead of being closed; the
    // handler answers it (presses a button, fills in a dialog).
    void answerNext(std::function<void(QWidget*)> handler);

  private:
    void poll();

    QTimer timer_;
    QList<SeenBox> seen_;
    std::function<void(QWidget*)> answer_;
};
