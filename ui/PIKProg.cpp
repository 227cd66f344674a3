#include "ui/PIKProg.h"

#include <QApplication>
#include <QFocusEvent>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <algorithm>
#include <array>
#include <limits>
#include <stdexcept>

#include "command/calculate.h"
#include "command/command_error.h"
#include "command/messages.h"
#include "command/number_text.h"
#include "ui/application.h"
#include "ui/info_group_colours.h"
#include "ui/keypad_separator.h"
#include "ui/pictures.h"
#include "ui/radio_ring_colours.h"
#include "ui/scaled_layout.h"
#include "ui/window_font.h"

namespace {

// Each control is created at its place as drawn for text 13 px high; the
// window's layout puts it on the screen at the window's scale.
template <class Control>
Control* place(Control* control, const char* name, QRect rect, ScaledLayout& at) {
    control->setObjectName(QLatin1String(name));
    at.place(control, rect);
    return control;
}

QGroupBox* groupBox(QWidget* parent, const char* name, QRect rect, const char* caption,
                    ScaledLayout& at) {
    return place(new QGroupBox(QString::fromUtf8(caption), parent), name, rect, at);
}

// Labels take their size from their text.
QLabel* label(QWidget* parent, const char* name, QPoint pos, const char* text, ScaledLayout& at) {
    auto* label = new QLabel(QString::fromUtf8(text), parent);
    label->setObjectName(QLatin1String(name));
    label->setTextFormat(Qt::PlainText);
    at.placeLabel(label, pos);
    return label;
}

QLineEdit* edit(QWidget* parent, const char* name, QRect rect, const std::string& text,
                ScaledLayout& at) {
    auto* box = place(new QLineEdit(QString::fromStdString(text), parent), name, rect, at);
    box->setMaxLength(std::numeric_limits<int>::max());
    return box;
}

// A screen reader announces an edit box by the label that stands beside it.
void describe(QLineEdit* box, const QLabel* label) { box->setAccessibleName(label->text()); }

QRadioButton* radio(QWidget* parent, const char* name, QRect rect, const char* caption,
                    ScaledLayout& at) {
    return place(new QRadioButton(QString::fromUtf8(caption), parent), name, rect, at);
}

QPushButton* button(QWidget* parent, const char* name, QRect rect, const char* caption,
                    ScaledLayout& at) {
    return place(new QPushButton(QString::fromUtf8(caption), parent), name, rect, at);
}

// Labels of the information groups are black whatever the system's text colour.
QLabel* black(QLabel* label) {
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, Qt::black);
    label->setPalette(palette);
    return label;
}

const QColor kProgramCaption(0, 0, 255);
const QColor kContactCaption(128, 0, 0);

bool isEnter(int key) { return key == Qt::Key_Return || key == Qt::Key_Enter; }

bool isArrow(int key) {
    return key == Qt::Key_Left || key == Qt::Key_Right || key == Qt::Key_Up || key == Qt::Key_Down;
}

// Centred on the whole screen by the outer size, halves rounded down.
QPoint centred(QRect screen, QSize outer) {
    return {screen.left() + std::max(0, (screen.width() - outer.width()) / 2),
            screen.top() + std::max(0, (screen.height() - outer.height()) / 2)};
}

}  // namespace

TfPIK::TfPIK(std::string decimalSeparator, QWidget* parent)
    : QDialog(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                          Qt::WindowCloseButtonHint),
      separator_(std::move(decimalSeparator)) {
    setObjectName(QStringLiteral("fPIK"));
    setWindowTitle(QStringLiteral("PIK V2.0 Demo"));
    setFont(window_font());
    buildControls();
    install_keypad_separator(*this, QString::fromStdString(separator_));
    connectHandlers();
    colourForTheme();
    // A style sheet sets its fonts and margins when a widget is polished:
    // the layout is measured after that.
    ensurePolished();
    relayout();
    move(centred(screen()->geometry(), frameGeometry().size()));
}

// The controls, deleted after this body, move the focus as they go.
TfPIK::~TfPIK() { disconnect(focusChanges_); }

// Controls are created in their tab order: Qt chains the focus in the order
// of creation, each group box followed by its own controls.
void TfPIK::buildControls() {
    ScaledLayout& at = layout_;
    const pik::InputTexts initial = pik::initial_texts(separator_);

    GroupBox2 = groupBox(this, "GroupBox2", {16, 96, 305, 57}, "Тип импульсного генератора:", at);
    rbGI = radio(GroupBox2, "rbGI", {8, 16, 289, 17},
                 "С непосредственным включением нагрузки в сеть", at);
    rbE = radio(GroupBox2, "rbE", {8, 32, 193, 17}, "Емкостной накопитель энергии", at);
    rbGI->setChecked(true);

    GroupBox3 = groupBox(this, "GroupBox3", {16, 160, 305, 113},
                         "Входные параметры для импульсного генератора", at);
    label(GroupBox3, "Label3", {8, 16}, "с непосредственным включением нагрузки в сеть 50 Гц:", at);
    eEd = edit(GroupBox3, "eEd", {8, 32, 65, 21}, initial.Ed, at);
    describe(eEd, label(GroupBox3, "Label4", {80, 40}, "Действующее напряжение сети, В", at));
    eRi = edit(GroupBox3, "eRi", {8, 56, 65, 21}, initial.Ri, at);
    describe(eRi, label(GroupBox3, "Label5", {80, 64}, "Внутреннее сопротивление сети, Ом", at));
    eTImp = edit(GroupBox3, "eTImp", {8, 80, 65, 21}, initial.TImp, at);
    describe(eTImp,
             label(GroupBox3, "Label6", {80, 88}, "Длительность импульса, мсек (10 или 30)", at));

    GroupBox4 = groupBox(this, "GroupBox4", {16, 280, 305, 97},
                         "Параметры емкостного накопителя энергии:", at);
    eC = edit(GroupBox4, "eC", {8, 16, 65, 21}, initial.C, at);
    describe(eC, label(GroupBox4, "Label8", {80, 24}, "Емкость батареи, мкФ", at));
    eUC = edit(GroupBox4, "eUC", {8, 40, 65, 21}, initial.UC, at);
    describe(eUC, label(GroupBox4, "Label9", {80, 48}, "Напряжение батареи, В", at));
    eRiC = edit(GroupBox4, "eRiC", {8, 64, 65, 21}, initial.RiC, at);
    describe(eRiC, label(GroupBox4, "Label18", {80, 72}, "Внутреннее сопротивление, Ом", at));
    for (QLineEdit* box : {eC, eUC, eRiC}) box->setEnabled(false);

    GroupBox1 = groupBox(this, "GroupBox1", {16, 16, 305, 73}, "Параметры нагрузки:", at);
    eR = edit(GroupBox1, "eR", {8, 16, 65, 21}, initial.R, at);
    describe(eR, label(GroupBox1, "Label1", {80, 24}, "Сопротивление, Ом", at));
    eL = edit(GroupBox1, "eL", {8, 40, 65, 21}, initial.L, at);
    describe(eL, label(GroupBox1, "Label2", {80, 48}, "Индуктивность, Гн", at));

    GroupBox5 = groupBox(this, "GroupBox5", {336, 200, 265, 73}, "Расчетные данные:", at);
    eI0 = edit(GroupBox5, "eI0", {8, 16, 81, 21}, {}, at);
    describe(eI0, label(GroupBox5, "Label7", {96, 24}, "Амплитуда импульса тока, А", at));
    eTmax = edit(GroupBox5, "eTmax", {8, 40, 81, 21}, {}, at);
    describe(eTmax, label(GroupBox5, "Label19", {96, 48}, "Время достижения пика, мсек", at));

    eReady = edit(this, "eReady", {336, 296, 265, 21}, pik::messages::kReady, at);
    eReady->setAccessibleName(QStringLiteral("Состояние"));

    bProcess = button(this, "bProcess", {336, 352, 75, 25}, "Расчет", at);
    bProcess->setDefault(true);
    bClear = button(this, "bClear", {432, 352, 75, 25}, "Очистить", at);
    bbExit = button(this, "bbExit", {528, 352, 75, 25}, "Выход", at);
    bbExit->setIcon(close_icon());

    GroupBox6 = groupBox(this, "GroupBox6", {336, 16, 265, 97}, "Программа PIK V2.0:", at);
    black(label(GroupBox6, "Label10", {8, 16}, "Расчет параметров импульса тока", at));
    black(label(GroupBox6, "Label11", {8, 32}, "в активно-индуктивной нагрузке.", at));
    black(label(GroupBox6, "Label15", {8, 48}, "Может работать совместно с программами", at));
    black(label(GroupBox6, "Label16", {8, 64}, "Brona, T_Bronas, K_Lamel или самостоятельно", at));

    GroupBox7 = groupBox(this, "GroupBox7", {336, 120, 265, 73}, "Контактная информация:", at);
    black(label(GroupBox7, "Label12", {8, 16}, "Проект PIK", at));
    black(label(GroupBox7, "Label13", {8, 32}, "E-mail: pik@example.org", at));
    black(label(GroupBox7, "Label14", {8, 48}, "URL: https://example.org/pik", at));
}

// The window's client area as drawn, 617 x 388, and the close picture's
// 18 x 18 grow with the places.
void TfPIK::relayout() {
    relayoutPending_ = false;
    const double scale = layout_.scaleFor(layout_scale(font()));
    layout_.apply(scale);
    setFixedSize(scaled(617, scale), scaled(388, scale));
    const int picture = scaled(kClosePictureSide, scale);
    bbExit->setIconSize(QSize(picture, picture));
}

// Fonts and styles change in bursts, one event for each control: the layout
// is measured once they have all arrived, unless it has been meanwhile.
void TfPIK::relayoutSoon() {
    if (relayoutPending_) return;
    relayoutPending_ = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            if (relayoutPending_) relayout();
        },
        Qt::QueuedConnection);
}

// What the theme's colours would leave unreadable: the information groups'
// fixed captions and the radio buttons' circles.
void TfPIK::colourForTheme() {
    colour_information_group(GroupBox6, kProgramCaption, palette());
    colour_information_group(GroupBox7, kContactCaption, palette());
    for (QRadioButton* radio : {rbGI, rbE}) colour_radio_ring(radio, palette());
}

void TfPIK::connectHandlers() {
    connect(rbGI, &QRadioButton::toggled, this, [this](bool checked) {
        if (checked) rbGIClick();
    });
    connect(rbE, &QRadioButton::toggled, this, [this](bool checked) {
        if (checked) rbEClick();
    });
    connect(bProcess, &QPushButton::clicked, this, &TfPIK::bProcessClick);
    connect(bClear, &QPushButton::clicked, this, &TfPIK::bClearClick);
    connect(bbExit, &QPushButton::clicked, this, &QWidget::close);

    for (QRadioButton* radio : {rbGI, rbE}) {
        connect(radio, &QRadioButton::toggled, this, &TfPIK::keepCheckedRadioButtonAsTabStop);
    }
    // Every control: the push buttons, the group boxes and the radio buttons
    // for their keys, each for a change of its font or style.
    for (QWidget* control : findChildren<QWidget*>()) control->installEventFilter(this);
    // Qt hands the tab stop to whichever radio button takes the focus, after
    // the focus-in event; the tab stop must stay with the checked one.
    focusChanges_ =
        connect(qApp, &QApplication::focusChanged, this, &TfPIK::keepCheckedRadioButtonAsTabStop);
    keepCheckedRadioButtonAsTabStop();
}

void TfPIK::rbGIClick() {
    for (QLineEdit* box : {eEd, eRi, eTImp}) box->setEnabled(true);
    for (QLineEdit* box : {eC, eUC, eRiC}) box->setEnabled(false);
}

void TfPIK::rbEClick() {
    for (QLineEdit* box : {eEd, eRi, eTImp}) box->setEnabled(false);
    for (QLineEdit* box : {eC, eUC, eRiC}) box->setEnabled(true);
}

// The one place where an error of the command is caught and shown; the rest
// of the click is abandoned and no box changes.
void TfPIK::bProcessClick() {
    const auto text = [](const QLineEdit* box) { return box->text().toStdString(); };
    const pik::InputTexts in{text(eR),    text(eL), text(eEd), text(eRi),
                             text(eTImp), text(eC), text(eUC), text(eRiC)};
    try {
        const pik::CalculateResult result =
            pik::Calculate(state_, in, {eEd->isEnabled(), eUC->isEnabled()}, separator_);
        const auto& out = result.texts;
        switch (result.outcome) {
            case pik::Outcome::Calculated:
                eI0->setText(QString::fromStdString(out.I0));
                eTmax->setText(QString::fromStdString(out.Tmax));
                eReady->setText(QString::fromStdString(out.Ready));
                emit calculated(state_.params, eUC->isEnabled(), state_.peak, eI0->text(),
                                eTmax->text());
                break;
            case pik::Outcome::CheckFailed:
                eReady->setText(QString::fromStdString(out.Ready));
                eI0->setText(QString::fromStdString(out.I0));
                eTmax->setText(QString::fromStdString(out.Tmax));
                emit checkFailed(eReady->text());
                break;
            case pik::Outcome::NoSource:
                break;
        }
    } catch (const std::runtime_error& error) {
        show_error_box(this, QString::fromStdString(pik::command_error_message(error)));
    }
}

void TfPIK::bClearClick() {
    eI0->clear();
    eTmax->clear();
    eReady->setText(QString::fromUtf8(pik::messages::kReady));
}

// rbGIClick runs whenever rbGI takes the focus while checked, except when the
// focus merely comes back to it with the window's activation.
void TfPIK::rbGIFocused(Qt::FocusReason reason) {
    if (reason == Qt::ActiveWindowFocusReason && deactivatedOnce_) return;
    // A focus that leaves rbGI unchecked (a right-click, a press released
    // elsewhere) must not switch the boxes away from the checked source:
    // the enabled boxes are what Calculate takes as the source.
    if (!rbGI->isChecked()) return;
    rbGIClick();
}

// Arrow keys step through the radio buttons, wrapping round, and check the one
// they reach; Qt's own stepping goes by geometry and stops at the ends.
void TfPIK::moveAmongRadioButtons(QRadioButton* from, int key) {
    const std::array<QRadioButton*, 2> group{rbGI, rbE};
    const auto index = std::size_t(std::find(group.begin(), group.end(), from) - group.begin());
    const bool forward = key == Qt::Key_Right || key == Qt::Key_Down;
    QRadioButton* to = group[(index + (forward ? 1 : group.size() - 1)) % group.size()];
    to->setFocus(forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    to->setChecked(true);
}

void TfPIK::keepCheckedRadioButtonAsTabStop() {
    for (QRadioButton* radio : {rbGI, rbE})
        radio->setFocusPolicy(radio->isChecked() ? Qt::StrongFocus : Qt::ClickFocus);
}

bool TfPIK::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange) relayoutSoon();
    if (event->type() == QEvent::FocusIn && watched == rbGI)
        rbGIFocused(static_cast<QFocusEvent*>(event)->reason());
    if (event->type() == QEvent::KeyPress) {
        const auto* keyEvent = static_cast<QKeyEvent*>(event);
        const int key = keyEvent->key();
        if (auto* radio = qobject_cast<QRadioButton*>(watched); radio && isArrow(key)) {
            moveAmongRadioButtons(radio, key);
            return true;
        }
        // Under some platform themes (GTK's among them) Return is a key that
        // presses the focused control, and a group box takes it as a press
        // of its check box. Enter on a radio button, or passed up to a group
        // box from an edit box in it, goes straight to the dialog's own key
        // handling: it presses the default button, or nothing with a
        // modifier held.
        if (isEnter(key) &&
            (qobject_cast<QRadioButton*>(watched) || qobject_cast<QGroupBox*>(watched))) {
            keyPressEvent(static_cast<QKeyEvent*>(event));
            return true;
        }
        // A focused push button would take Enter with any modifier held.
        const auto modifiers = Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier;
        if (qobject_cast<QPushButton*>(watched) && isEnter(key) &&
            (keyEvent->modifiers() & modifiers))
            return true;
    }
    return QDialog::eventFilter(watched, event);
}

// A QDialog rejects, and so closes, on Escape; here no button cancels.
void TfPIK::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) return;
    QDialog::keyPressEvent(event);
}

// Before it is shown the window has no frame yet and is centred by its
// client area; the window manager's frame then pushes it down by half the
// title bar. When the frame is first known, the window is centred by it.
void TfPIK::moveEvent(QMoveEvent* event) {
    QDialog::moveEvent(event);
    if (centredByFrame_ || frameGeometry().size() == size()) return;
    centredByFrame_ = true;
    move(centred(screen()->geometry(), frameGeometry().size()));
}

void TfPIK::changeEvent(QEvent* event) {
    if (event->type() == QEvent::ActivationChange && !isActiveWindow()) deactivatedOnce_ = true;
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange) relayoutSoon();
    if (event->type() == QEvent::PaletteChange) colourForTheme();
    QDialog::changeEvent(event);
}
