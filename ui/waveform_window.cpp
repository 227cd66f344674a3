/*
 * Shows one calculated pulse as a chart with its figures and saves it as a picture, a table of
 * samples or a report. A new calculation replaces the stored samples, figures and inputs together,
 * and a failed check clears them together, so the saves match what is shown. Each save button asks
 * for a path, settles the suffix and the overwriting, then builds the bytes and writes them,
 * reporting a failure in a message box. The layout has a wide and a narrow arrangement, chosen
 * when the window is placed beside the main one. Geometry and the last save folder persist in the
 * settings.
 */
#include "ui/waveform_window.h"

#include <QApplication>
#include <QBoxLayout>
#include <QCheckBox>
#include <QCloseEvent>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QMessageBox>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QSettings>
#include <algorithm>

#include "ui/waveform_chart.h"
#include "ui/waveform_report.h"
#include "ui/waveform_samples.h"
#include "ui/waveform_save.h"
#include "ui/window_placement.h"

namespace {

constexpr long double kMsPerSecond = 1000.0L;
const char kGeometryKey[] = "geometry";
const char kFolderKey[] = "saveFolder";
// The size without the frame that placeBeside starts from; it is cut to the free room but not
// below the layout's minimum.
const QSize kPreferredSize(960, 520);

// The window's own settings file, whatever the program's name.
QSettings settings() { return QSettings(QStringLiteral("pik"), QStringLiteral("waveform-window")); }

QPushButton* button(const char* name, const QString& caption, QWidget* parent) {
    auto* push = new QPushButton(caption, parent);
    push->setObjectName(QLatin1String(name));
    push->setAutoDefault(false);
    return push;
}

// Scales to milliseconds in long double and narrows afterwards: 0.0025 s and 1200 A give the point
// (2.5, 1200).
QPointF point_ms(long double t, long double i) { return {double(t * kMsPerSecond), double(i)}; }

bool isEnter(int key) { return key == Qt::Key_Return || key == Qt::Key_Enter; }

// Qt's file dialog; it is told not to ask about overwriting, since the name
// it returns may still lack its suffix.
std::optional<SaveAnswer> ask_with_file_dialog(QWidget* parent, const SaveQuestion& question) {
    QFileDialog dialog(parent, question.title, question.folder);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    dialog.setNameFilters(question.filters);
    dialog.selectFile(question.name);
    // A new type changes the suffix of the name, as Qt's own dialog does and
    // the GTK chooser does not.
    QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog,
                     [&dialog, &question](const QString& filter) {
                         const QStringList files = dialog.selectedFiles();
                         const qsizetype index = question.filters.indexOf(filter);
                         if (files.isEmpty() || index < 0) return;
                         // Takes the suffix out of the filter's text: "Рисунок PNG (*.png)" leaves
                         // "png)" after "*.", and chopping the bracket gives "png". This relies on
                         // filters that hold one pattern and end with the bracket.
                         const QString suffix = filter.section(QStringLiteral("*."), 1).chopped(1);
                         const QFileInfo file(files.first());
                         if (file.completeBaseName().isEmpty()) return;
                         // completeBaseName drops only the last suffix, so "a.b.png" becomes
                         // "a.b.svg" when the SVG type is chosen.
                         dialog.selectFile(file.completeBaseName() + QLatin1Char('.') + suffix);
                     });
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
    // A filter that is not in the list gives index -1, which is raised to 0, the first type.
    return SaveAnswer{
        dialog.selectedFiles().first(),
        int(std::max<qsizetype>(0, question.filters.indexOf(dialog.selectedNameFilter())))};
}

}  // namespace

QString waveform_window_title() { return QStringLiteral("Форма импульса тока"); }

WaveformWindow::WaveformWindow(std::string separator, QWidget* parent)
    : QWidget(parent, Qt::Window), separator_(std::move(separator)) {
    setObjectName(QStringLiteral("waveformWindow"));
    setWindowTitle(waveform_window_title());
    // The path question goes through this replaceable function; the file dialog is its default.
    askPath_ = ask_with_file_dialog;

    status_ = new QLabel(this);
    status_->setObjectName(QStringLiteral("waveformStatus"));
    status_->setTextFormat(Qt::PlainText);
    status_->setWordWrap(true);
    chart_ = new WaveformChart(separator_, this);
    chart_->setMinimumSize(480, 320);
    info_ = new WaveformInfo(this);
    fullView_ = button("fullViewButton", QStringLiteral("Весь импульс"), this);
    savePicture_ = button("savePictureButton", QStringLiteral("Сохранить график..."), this);
    saveSamples_ = button("saveSamplesButton", QStringLiteral("Сохранить отсчеты..."), this);
    saveReport_ = button("saveReportButton", QStringLiteral("Сохранить отчёт..."), this);
    QPushButton* closeButton = button("closeButton", QStringLiteral("Закрыть"), this);

    auto* figures = new QVBoxLayout;
    figures->addWidget(info_);
    figures->addStretch();
    middle_ = new QBoxLayout(QBoxLayout::LeftToRight);
    middle_->addWidget(chart_, 1);
    middle_->addLayout(figures);
    buttons_ = new QHBoxLayout;
    for (QPushButton* push : {fullView_, savePicture_, saveSamples_, saveReport_})
        buttons_->addWidget(push);
    buttons_->addStretch();
    buttons_->addWidget(closeButton);
    // Empty while the figures stand beside the chart; setFiguresBelow moves the three save buttons
    // here and back.
    saveButtons_ = new QHBoxLayout;
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(status_);
    layout->addLayout(middle_, 1);
    layout->addLayout(buttons_);
    layout->addLayout(saveButtons_);
    // The focus goes left to right: the chart, then the buttons.
    setTabOrder(chart_, fullView_);
    setTabOrder(fullView_, savePicture_);
    setTabOrder(savePicture_, saveSamples_);
    setTabOrder(saveSamples_, saveReport_);
    setTabOrder(saveReport_, closeButton);
    // Runs after the buttons are made, since findChildren sees only children that already exist.
    // The filter is what makes Enter press them.
    for (QPushButton* push : findChildren<QPushButton*>()) push->installEventFilter(this);

    connect(fullView_, &QPushButton::clicked, chart_, &WaveformChart::showFullPulse);
    connect(savePicture_, &QPushButton::clicked, this, &WaveformWindow::askAndSavePicture);
    connect(saveSamples_, &QPushButton::clicked, this, &WaveformWindow::askAndSaveSamples);
    connect(saveReport_, &QPushButton::clicked, this, &WaveformWindow::askAndSaveReport);
    connect(closeButton, &QPushButton::clicked, this, &QWidget::close);

    // Needs the labels, the chart and the buttons above, as it clears or disables them.
    showNothingYet();
    resize(kPreferredSize);
}

void WaveformWindow::showCalculation(const WaveformCalculation& calculation) {
    pik::PulseAnalysis analysis =
        pik::analyse_pulse(calculation.params, calculation.capacitor, /*with_waveform=*/true);
    // The exact peak is a point, so it is passed on only if both its current and its time are
    // available.
    std::optional<QPointF> exact;
    if (analysis.exact_peak_current_A.available() && analysis.exact_peak_time_s.available())
        exact = point_ms(*analysis.exact_peak_time_s.value, *analysis.exact_peak_current_A.value);
    const bool drawn = chart_can_draw(analysis.waveform);
    if (drawn)
        chart_->showPulse(chart_points(analysis.waveform),
                          point_ms(calculation.gridPeak.Tmax, calculation.gridPeak.I0), exact,
                          settled_end_ms(analysis.waveform));
    else
        chart_->clearPulse();
    lines_ = info_lines(calculation, analysis, separator_);
    info_->showLines(lines_);
    // The samples are moved out of `analysis`, so the chart and info_lines, which read it, must
    // come before this.
    waveform_ = std::move(analysis.waveform);
    calculation_ = calculation;
    status_->setText(drawn ? QString()
                           : QStringLiteral("Ток или время вне пределов, в которых строится "
                                            "график; величины справа и отсчеты для сохранения "
                                            "вычислены полностью."));
    status_->setVisible(!drawn);
    // The view and the picture need a drawn chart. The samples are written from the
    // extended-precision values and the report can leave the chart out, so those two stay
    // available for a pulse beyond the chart's range.
    fullView_->setEnabled(drawn);
    savePicture_->setEnabled(drawn);
    saveSamples_->setEnabled(true);
    saveReport_->setEnabled(true);
}

// Drops the previous pulse too, so that an older result cannot be saved under a failed check's
// message.
void WaveformWindow::showCheckFailed(const QString& message) { showNothing(message); }

void WaveformWindow::showNothingYet() {
    showNothing(QStringLiteral("Нечего показать: расчета еще не было. Нажмите «Расчет»."));
}

void WaveformWindow::showNothing(const QString& why) {
    waveform_.clear();
    lines_.clear();
    // Without a calculation saveReport returns false at once.
    calculation_.reset();
    chart_->clearPulse();
    info_->showLines({});
    status_->setText(why);
    status_->show();
    for (QPushButton* push : {fullView_, savePicture_, saveSamples_, saveReport_})
        push->setEnabled(false);
}

// Narrow, the window has the figures below the chart and the save buttons
// in a row of their own below the others.
void WaveformWindow::setFiguresBelow(bool below) {
    // Not just a shortcut: repeating the narrow case would add a second stretch to the save row,
    // and repeating the wide one would take an item from an empty row. The direction of `middle_`
    // is the only record of the arrangement.
    if (below == figuresBelow()) return;
    middle_->setDirection(below ? QBoxLayout::TopToBottom : QBoxLayout::LeftToRight);
    // Index 0 is the full view button, so the save buttons return to 1, 2 and 3, ahead of the
    // stretch and the close button.
    int at = 1;
    for (QPushButton* push : {savePicture_, saveSamples_, saveReport_}) {
        (below ? buttons_ : saveButtons_)->removeWidget(push);
        if (below)
            saveButtons_->addWidget(push);
        else
            buttons_->insertWidget(at++, push);
    }
    // The stretch keeps the save buttons to the left. takeAt hands over ownership of the item,
    // hence the delete.
    if (below)
        saveButtons_->addStretch();
    else
        delete saveButtons_->takeAt(0);  // the stretch, all that is left
    // The window's layout keeps the sizes it measured until told.
    layout()->invalidate();
}

bool WaveformWindow::figuresBelow() const {
    return middle_->direction() == QBoxLayout::TopToBottom;
}

// Beside the main window, else below it, in the size and place the window had
// when it was last closed if that is still on a screen.
void WaveformWindow::placeBeside(QWidget& mainWindow) {
    const QByteArray saved = settings().value(QLatin1String(kGeometryKey)).toByteArray();
    // restoreGeometry refuses data it cannot read, and screenAt gives null if the window's centre
    // is on no screen, for instance after a monitor was removed. In both cases the place is worked
    // out anew below.
    if (!saved.isEmpty() && restoreGeometry(saved) &&
        QGuiApplication::screenAt(geometry().center())) {
        // The wide arrangement is set first because minimumSizeHint describes the current one. If
        // it needs 800 pixels and the restored width is 600, the second call switches to the
        // narrow one.
        setFiguresBelow(false);
        setFiguresBelow(width() < minimumSizeHint().width());
        return;
    }
    const QRect available = mainWindow.screen()->availableGeometry();
    const QRect main = mainWindow.frameGeometry();
    // The frame is not known before the window is shown: the main window's is
    // the best guess.
    const QSize frame = main.size() - mainWindow.size();
    // Each arrangement has to be applied before its minimum size can be read, so both are tried in
    // turn; the final choice is made further down.
    setFiguresBelow(false);
    const QSize besideMinimum = minimumSizeHint() + frame;
    setFiguresBelow(true);
    const QSize belowMinimum = minimumSizeHint() + frame;
    Placement place = place_beside(main, available, besideMinimum, belowMinimum);
    bool narrow = !place.beside;
    // Narrow, it may still fit beside.
    if (!place.fits || !place.beside) {
        // Passes the narrow minimum for both sizes, so that a place beside the main window is
        // preferred, even with the figures below the chart, to one below it.
        const Placement besideNarrow = place_beside(main, available, belowMinimum, belowMinimum);
        if (besideNarrow.fits && besideNarrow.beside) {
            place = besideNarrow;
            narrow = true;
        }
    }
    setFiguresBelow(narrow);
    const bool right = place.topLeft.x() > main.left();
    // The largest outer size allowed at the chosen place. QRect's right() is the last pixel
    // inside, so the difference of two is an exact width: a screen ending at 1919 and a main
    // window ending at 799 leave 1120 pixels, 800 to 1919.
    QSize room = available.size();
    if (place.fits && place.beside)
        room.setWidth(right ? available.right() - main.right() : main.left() - available.left());
    else if (place.fits)
        room.setHeight(available.bottom() - main.bottom());
    else  // over the main window's inputs, short of its results
        room.setWidth(main.left() + main.width() / 2 - available.left());
    // Room includes the frame while resize() does not, so the frame is taken off first. The
    // minimum is applied last and wins over the room if they conflict.
    const QSize client = kPreferredSize.boundedTo(room - frame).expandedTo(minimumSizeHint());
    resize(client);
    QPoint at = place.topLeft;
    // To the left of the main window, x depends on the final width. With the main window at 1100,
    // a client width of 960 and a frame of 2, x is 138, and the outer edge ends at 1099, right
    // against it.
    if (place.fits && place.beside && !right) at.setX(main.left() - client.width() - frame.width());
    move(at);
}

void WaveformWindow::rememberPlace() {
    settings().setValue(QLatin1String(kGeometryKey), saveGeometry());
}

void WaveformWindow::closeEvent(QCloseEvent* event) {
    rememberPlace();
    QWidget::closeEvent(event);
}

// Covers a window that is hidden without being closed, for which no close event comes.
void WaveformWindow::hideEvent(QHideEvent* event) {
    rememberPlace();
    QWidget::hideEvent(event);
}

QImage WaveformWindow::chartImage() const {
    // The image has the screen's device pixels but is painted in logical coordinates: a 480x320
    // chart at ratio 2 makes a 960x640 image. The ratio must be set before the painter is created.
    const qreal ratio = chart_->devicePixelRatioF();
    QImage image(chart_->size() * ratio, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    QPainter painter(&image);
    drawChart(painter, QRectF(QPointF(0, 0), chart_->size()));
    return image;
}

void WaveformWindow::drawChart(QPainter& painter, const QRectF& target) const {
    // The background is filled first, as chartImage hands over an image whose pixels are still
    // undefined.
    painter.fillRect(target, chart_->viewport()->palette().color(QPalette::Base));
    painter.setRenderHint(QPainter::Antialiasing);
    chart_->renderPicture(painter, target);
}

// The path's suffix picks the format: ".svg" in any case gives SVG, where `withFigures` has no
// effect, and anything else gives PNG. Returns whether the file was written; a failure has been
// shown to the user by then.
bool WaveformWindow::savePicture(const QString& path, bool withFigures) {
    QByteArray bytes;
    if (path.endsWith(QLatin1String(".svg"), Qt::CaseInsensitive)) {
        bytes = svg_bytes(chart_->size(), windowTitle(), [this](QPainter& painter) {
            drawChart(painter, QRectF(QPointF(0, 0), chart_->size()));
        });
    } else if (withFigures) {
        bytes = png_bytes(picture_with_figures(chartImage(), lines_, font()));
    } else {
        bytes = png_bytes(chartImage());
    }
    // Stops before writing, so a picture that could not be encoded does not replace an existing
    // file.
    if (bytes.isEmpty()) return reportSave(path, QStringLiteral("рисунок не построен"));
    return reportSave(path, write_whole_file(path, bytes));
}

// Writes the whole grid whatever part the chart is zoomed to.
bool WaveformWindow::saveSamples(const QString& path) {
    return reportSave(path, write_whole_file(path, csv_bytes(waveform_)));
}

bool WaveformWindow::saveReport(const QString& path) {
    if (!calculation_) return false;
    ReportContents contents{*calculation_, lines_, QSizeF(chart_->size()), {}, font()};
    // With no pulse in the chart `drawChart` stays empty, and report_pdf then leaves the chart out
    // and writes the text alone.
    if (chart_->hasPulse())
        contents.drawChart = [this](QPainter& painter, const QRectF& target) {
            drawChart(painter, target);
        };
    return reportSave(path, write_whole_file(path, report_pdf(contents)));
}

// An empty error means success and shows nothing, so the saves can pass write_whole_file's result
// straight in and return the answer.
bool WaveformWindow::reportSave(const QString& path, const QString& error) {
    if (error.isEmpty()) return true;
    QMessageBox box(QMessageBox::Critical, windowTitle(),
                    QStringLiteral("Не удалось сохранить файл %1: %2.").arg(path, error),
                    QMessageBox::Ok, this);
    // Plain text, so that a file name with markup characters is shown as it is.
    box.setTextFormat(Qt::PlainText);
    box.setWindowModality(Qt::WindowModal);
    box.exec();
    return false;
}

// The format follows the name's suffix; a name without one of the offered
// suffixes gets the chosen type's before the overwrite question, so that the
// file asked about is the file written.
QString WaveformWindow::askPath(const SaveQuestion& question, const QStringList& suffixes,
                                int* filter) {
    // `suffixes` runs parallel to the question's filters and must not be empty, since the chosen
    // index is used in both. An empty result means that the user cancelled or refused to
    // overwrite.
    const std::optional<SaveAnswer> answer = askPath_(this, question);
    if (!answer || answer->path.isEmpty()) return {};
    QString path = answer->path;
    // Lower case, so that "pulse.PNG" matches "png".
    const QString suffix = QFileInfo(path).suffix().toLower();
    // Types may share a suffix (PNG with or without the figures): the chosen
    // one stands if the name's suffix is its own.
    int chosen = int(suffixes.indexOf(suffix));
    // With suffixes png, png, svg and the name "a.png", indexOf gives 0, and a chosen type of 1
    // replaces it. For "a.svg" with type 0 the name wins and the result is 2.
    if (answer->filter >= 0 && answer->filter < suffixes.size() &&
        suffixes[answer->filter] == suffix)
        chosen = answer->filter;
    // An unknown suffix is kept and the type's is added: "a.txt" with type 2 becomes "a.txt.svg".
    // The clamp keeps an index out of range inside the list.
    if (chosen < 0) {
        chosen = std::clamp(answer->filter, 0, int(suffixes.size()) - 1);
        path += QLatin1Char('.') + suffixes[chosen];
    }
    if (filter) *filter = chosen;
    // Stored before the overwrite question, so the folder is remembered even if the user then
    // declines.
    settings().setValue(QLatin1String(kFolderKey), QFileInfo(path).absolutePath());
    if (QFileInfo::exists(path) && !confirmOverwrite(path)) return {};
    return path;
}

bool WaveformWindow::confirmOverwrite(const QString& path) {
    QMessageBox box(QMessageBox::Question, windowTitle(),
                    QStringLiteral("Файл %1 уже существует. Заменить его?").arg(path),
                    QMessageBox::NoButton, this);
    box.setTextFormat(Qt::PlainText);
    box.setWindowModality(Qt::WindowModal);
    QPushButton* replace = box.addButton(QStringLiteral("Заменить"), QMessageBox::AcceptRole);
    QPushButton* keep = box.addButton(QStringLiteral("Отмена"), QMessageBox::RejectRole);
    replace->setObjectName(QStringLiteral("replaceButton"));
    keep->setObjectName(QStringLiteral("keepButton"));
    // Enter and Escape both lead to keeping the file; only a click on the replace button returns
    // true.
    box.setDefaultButton(keep);
    box.setEscapeButton(keep);
    box.exec();
    return box.clickedButton() == replace;
}

namespace {

QString save_folder() {
    // Until a folder has been stored, the program's current directory is offered.
    return settings().value(QLatin1String(kFolderKey), QDir::currentPath()).toString();
}

}  // namespace

void WaveformWindow::askAndSavePicture() {
    const QStringList filters{QStringLiteral("Рисунок PNG (*.png)"),
                              QStringLiteral("Рисунок PNG с величинами (*.png)"),
                              QStringLiteral("Рисунок SVG (*.svg)")};
    int filter = 0;
    // The three suffixes match the three filters by position. Index 1 is the PNG with figures,
    // which is why `filter == 1` is passed as `withFigures`.
    const QString path = askPath(
        {QStringLiteral("Сохранить график"), save_folder(), QStringLiteral("импульс.png"), filters},
        {QStringLiteral("png"), QStringLiteral("png"), QStringLiteral("svg")}, &filter);
    if (!path.isEmpty()) savePicture(path, filter == 1);
}

void WaveformWindow::askAndSaveSamples() {
    const QString path = askPath({QStringLiteral("Сохранить отсчеты"),
                                  save_folder(),
                                  QStringLiteral("импульс.csv"),
                                  {QStringLiteral("Таблица CSV (*.csv)")}},
                                 {QStringLiteral("csv")}, nullptr);
    if (!path.isEmpty()) saveSamples(path);
}

void WaveformWindow::askAndSaveReport() {
    const QString path = askPath({QStringLiteral("Сохранить отчёт"),
                                  save_folder(),
                                  QStringLiteral("импульс.pdf"),
                                  {QStringLiteral("Документ PDF (*.pdf)")}},
                                 {QStringLiteral("pdf")}, nullptr);
    if (!path.isEmpty()) saveReport(path);
}

// Enter presses the focused button whatever keys the platform theme gives
// buttons: Qt's own theme presses them only by Space.
bool WaveformWindow::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        auto* push = qobject_cast<QPushButton*>(watched);
        // The Enter of the numeric keypad carries KeypadModifier, which is masked out; with Ctrl,
        // Shift or Alt the key goes on to the usual handling.
        if (push && isEnter(key->key()) &&
            (key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
            if (push->isEnabled()) push->animateClick();
            // Consumed even when the button is disabled, and so that the button does not handle
            // the same key a second time.
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

// Escape closes this window, unlike the main one, where no button cancels.
// The zoom keys work wherever the focus is.
void WaveformWindow::keyPressEvent(QKeyEvent* event) {
    // Arrives here only if the focused child left the key unhandled. close() goes through
    // closeEvent, so the place is remembered.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        close();
        return;
    }
    if (chart_->zoomByKey(*event)) return;
    QWidget::keyPressEvent(event);
}
