#pragma once

#include <QDialog>
#include <string>

#include "calc/pulse.h"
#include "ui/scaled_layout.h"

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

// The program's one window: the load and source parameters, the choice of
// source, the results and the buttons that run, clear and close.
//
// Its names are fixed names, not this code's own style: users' scripts, the
// accessibility tree and the tests find the controls by them (their object
// names), so they are never renamed. The class is TfPIK (T for a type, f for
// a form, PIK the program). A control's name is a prefix for its kind and the
// symbol of its quantity: e an edit box (eR, eTImp, eI0), rb a radio button,
// b a push button, bb a bitmap button; group boxes and labels keep numbered
// names (GroupBox1 to GroupBox7, Label1, Label2, ...); a handler is its
// control's name and the event (bProcessClick). GI stands for the mains pulse
// generator (rbGI: the load switched straight onto the mains; CurrentGI,
// FindPeakGI), E for the capacitive energy store, the capacitor bank (rbE;
// CurrentE, FindPeakE).
//
// It is a QDialog for the dialog keyboard rules: a default button that Enter
// presses and push buttons that become the default while they hold the focus.
class TfPIK : public QDialog {
    Q_OBJECT

  public:
    // `decimalSeparator` is the separator the Calculate command reads and
    // writes numbers with, read once at start-up.
    explicit TfPIK(std::string decimalSeparator, QWidget* parent = nullptr);
    ~TfPIK() override;

    const std::string& decimalSeparator() const { return separator_; }

  signals:
    // After a Calculate that calculated: the parameters it checked, whether
    // the capacitor ran, the peak it found and the texts it wrote into eI0 and eTmax.
    void calculated(const pik::TPulseParams& params, bool capacitor, const pik::TPeak& peak,
                    const QString& I0, const QString& Tmax);
    // After a Calculate whose range check failed: the check's message.
    void checkFailed(const QString& message);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void changeEvent(QEvent* event) override;
    void moveEvent(QMoveEvent* event) override;

  private:
    void buildControls();
    void connectHandlers();
    void relayout();
    void relayoutSoon();
    void colourForTheme();

    void rbGIClick();
    void rbEClick();
    void bProcessClick();
    void bClearClick();

    void rbGIFocused(Qt::FocusReason reason);
    void moveAmongRadioButtons(QRadioButton* from, int key);
    void keepCheckedRadioButtonAsTabStop();

    // The controls, by their fixed names (see above).
    QGroupBox *GroupBox1, *GroupBox2, *GroupBox3, *GroupBox4, *GroupBox5, *GroupBox6, *GroupBox7;
    QRadioButton *rbGI, *rbE;
    QLineEdit *eR, *eL, *eEd, *eRi, *eTImp, *eC, *eUC, *eRiC, *eI0, *eTmax, *eReady;
    QPushButton *bProcess, *bClear, *bbExit;

    ScaledLayout layout_;
    bool relayoutPending_ = false;
    pik::PulseState state_;
    const std::string separator_;
    // Set once the window has lost activation: from then on a focus that
    // arrives with the activation is the old focus coming back.
    bool deactivatedOnce_ = false;
    // Set once the window has been centred by the frame the window manager
    // gave it.
    bool centredByFrame_ = false;
    QMetaObject::Connection focusChanges_;
};
