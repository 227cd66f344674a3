// The window as it stands at start-up: its settings, every control's place,
// size, text and state, the fonts, colours, pictures and accessible names.
#include <QAccessible>
#include <QFontInfo>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>

#include "ui/pictures.h"
#include "window_fixture.h"

// Most tables use an object's name as the row's tag, and the test finds the control by
// QTest::currentDataTag(), so a row's name must match the object name exactly. The places are
// exact pixels and hold only with the face and text height that windowFont checks; if that test
// fails, look there first before changing a number in the tables.
class TestLayout : public QObject {
    Q_OBJECT

    WindowFixture fixture;

  private slots:
    void init() { QVERIFY(fixture.open()); }
    void cleanup() { fixture.close(); }

    void windowSettings();
    void windowIsCentredOnTheScreen();
    void controls_data();
    void controls();
    void labels_data();
    void labels();
    void informationGroupsColours_data();
    void informationGroupsColours();
    void windowFont();
    void initialFocusIsOnTheCheckedSource();
    void editBoxesHaveNoLengthLimit();
    void editBoxesAreNamedByTheirLabels_data();
    void editBoxesAreNamedByTheirLabels();
    void statusBoxHasAName();
    void closeButtonPicture();
    void picturesAtTwiceTheDensity_data();
    void picturesAtTwiceTheDensity();
    void mainIcon();
};

void TestLayout::windowSettings() {
    TfPIK& w = fixture.window();
    QCOMPARE(w.objectName(), QStringLiteral("fPIK"));
    QCOMPARE(w.metaObject()->className(), "TfPIK");
    QCOMPARE(w.windowTitle(), QStringLiteral("PIK V2.0 Demo"));
    QCOMPARE(w.size(), QSize(617, 388));
    // Equal minimum and maximum sizes are what keep the user from resizing the window.
    QCOMPARE(w.minimumSize(), QSize(617, 388));
    QCOMPARE(w.maximumSize(), QSize(617, 388));
    const Qt::WindowFlags flags = w.windowFlags();
    QVERIFY(flags & Qt::WindowSystemMenuHint);
    QVERIFY(flags & Qt::WindowMinimizeButtonHint);
    QVERIFY(flags & Qt::WindowCloseButtonHint);
    QVERIFY(!(flags & Qt::WindowMaximizeButtonHint));
    QVERIFY(!w.isSizeGripEnabled());
}

// Centred by the outer size, frame included, halves rounded down; the
// offscreen screen is 800 x 800 and gives a window a frame 2 px wide.
void TestLayout::windowIsCentredOnTheScreen() {
    const TfPIK& w = fixture.window();
    const QRect screen = w.screen()->geometry();
    const QRect outer = w.frameGeometry();
    QCOMPARE(screen.size(), QSize(800, 800));
    // Without a frame, centring by the inner size would pass too. With 2 px on each side the outer
    // size is 621 x 392 and the corner is at 89,204, while the inner size would give 91,206.
    QVERIFY(outer.size() != w.size());
    QCOMPARE(outer.topLeft(), QPoint((800 - outer.width()) / 2, (800 - outer.height()) / 2));
}

void TestLayout::controls_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("parent");
    QTest::addColumn<QRect>("geometry");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("enabled");

    struct Row {
        const char *name, *kind, *parent;
        // Relative to the parent, not the window: eR at 8,16 in GroupBox1, itself at 16,16, stands
        // at 24,32 in the window.
        QRect geometry;
        const char* text;
        bool enabled;
    };
    // The boxes of GroupBox4 are the only disabled ones, because rbGI is the source checked at the
    // start. The two output boxes start empty.
    const Row rows[] = {
        {"GroupBox1", "QGroupBox", "fPIK", {16, 16, 305, 73}, "Параметры нагрузки:", true},
        {"eR", "QLineEdit", "GroupBox1", {8, 16, 65, 21}, "0.1", true},
        {"eL", "QLineEdit", "GroupBox1", {8, 40, 65, 21}, "0.001", true},
        {"GroupBox2", "QGroupBox", "fPIK", {16, 96, 305, 57}, "Тип импульсного генератора:", true},
        {"rbGI",
         "QRadioButton",
         "GroupBox2",
         {8, 16, 289, 17},
         "С непосредственным включением нагрузки в сеть",
         true},
        {"rbE",
         "QRadioButton",
         "GroupBox2",
         {8, 32, 193, 17},
         "Емкостной накопитель энергии",
         true},
        {"GroupBox3",
         "QGroupBox",
         "fPIK",
         {16, 160, 305, 113},
         "Входные параметры для импульсного генератора",
         true},
        {"eEd", "QLineEdit", "GroupBox3", {8, 32, 65, 21}, "220", true},
        {"eRi", "QLineEdit", "GroupBox3", {8, 56, 65, 21}, "0.25", true},
        {"eTImp", "QLineEdit", "GroupBox3", {8, 80, 65, 21}, "10", true},
        {"GroupBox4",
         "QGroupBox",
         "fPIK",
         {16, 280, 305, 97},
         "Параметры емкостного накопителя энергии:",
         true},
        {"eC", "QLineEdit", "GroupBox4", {8, 16, 65, 21}, "1000", false},
        {"eUC", "QLineEdit", "GroupBox4", {8, 40, 65, 21}, "300", false},
        {"eRiC", "QLineEdit", "GroupBox4", {8, 64, 65, 21}, "0.15", false},
        {"GroupBox5", "QGroupBox", "fPIK", {336, 200, 265, 73}, "Расчетные данные:", true},
        {"eI0", "QLineEdit", "GroupBox5", {8, 16, 81, 21}, "", true},
        {"eTmax", "QLineEdit", "GroupBox5", {8, 40, 81, 21}, "", true},
        {"eReady", "QLineEdit", "fPIK", {336, 296, 265, 21}, "Готов ...", true},
        {"bProcess", "QPushButton", "fPIK", {336, 352, 75, 25}, "Расчет", true},
        {"bClear", "QPushButton", "fPIK", {432, 352, 75, 25}, "Очистить", true},
        {"bbExit", "QPushButton", "fPIK", {528, 352, 75, 25}, "Выход", true},
        {"GroupBox6", "QGroupBox", "fPIK", {336, 16, 265, 97}, "Программа PIK V2.0:", true},
        {"GroupBox7", "QGroupBox", "fPIK", {336, 120, 265, 73}, "Контактная информация:", true},
    };
    for (const Row& r : rows)
        QTest::newRow(r.name) << r.kind << r.parent << r.geometry << QString::fromUtf8(r.text)
                              << r.enabled;
}

void TestLayout::controls() {
    QFETCH(QString, kind);
    QFETCH(QString, parent);
    QFETCH(QRect, geometry);
    QFETCH(QString, text);
    QFETCH(bool, enabled);

    // The result is checked before use, so a misspelt or missing name fails its own row and does
    // not crash the run.
    QWidget* control = fixture.find(QTest::currentDataTag());
    QVERIFY(control);
    // inherits() also accepts a class derived from the kind named in the table.
    QVERIFY(control->inherits(kind.toLatin1()));
    QCOMPARE(control->parentWidget()->objectName(), parent);
    QCOMPARE(control->geometry(), geometry);
    QCOMPARE(control->isEnabled(), enabled);
    QVERIFY(control->isVisible());
    // QLineEdit, the two kinds of button and QGroupBox each keep their text elsewhere. The last
    // branch takes whatever is left as a group box, so a table row of a new kind needs a branch of
    // its own.
    if (auto* box = qobject_cast<QLineEdit*>(control)) {
        QCOMPARE(box->text(), text);
        QVERIFY(!box->isReadOnly());
        QVERIFY(box->hasFrame());
    } else if (auto* button = qobject_cast<QAbstractButton*>(control)) {
        QCOMPARE(button->text(), text);
    } else {
        QCOMPARE(qobject_cast<QGroupBox*>(control)->title(), text);
        QCOMPARE(control->focusPolicy(), Qt::NoFocus);
    }
    // These two checks stand apart from the chain above, where both kinds of button have already
    // gone through the shared QAbstractButton branch. Each button is checked, so a second default
    // or a second checked source fails too.
    if (auto* push = qobject_cast<QPushButton*>(control))
        QCOMPARE(push->isDefault(), QTest::currentDataTag() == QByteArray("bProcess"));
    if (auto* radio = qobject_cast<QRadioButton*>(control))
        QCOMPARE(radio->isChecked(), QTest::currentDataTag() == QByteArray("rbGI"));
}

// Labels size themselves to their text: the place is fixed, the width is the
// text's in the window font, which must still fit inside its group.
void TestLayout::labels_data() {
    QTest::addColumn<QString>("parent");
    QTest::addColumn<QPoint>("place");
    QTest::addColumn<QString>("text");

    struct Row {
        const char *name, *parent;
        QPoint place;
        const char* text;
    };
    // A label beside a box starts 7 px after it and 8 px below its top: boxes 65 px wide end at
    // 73, so their labels stand at 80, and those 81 px wide end at 89, which gives 96. The labels
    // of GroupBox7 are checked in informationGroupsColours.
    const Row rows[] = {
        {"Label1", "GroupBox1", {80, 24}, "Сопротивление, Ом"},
        {"Label2", "GroupBox1", {80, 48}, "Индуктивность, Гн"},
        {"Label3", "GroupBox3", {8, 16}, "с непосредственным включением нагрузки в сеть 50 Гц:"},
        {"Label4", "GroupBox3", {80, 40}, "Действующее напряжение сети, В"},
        {"Label5", "GroupBox3", {80, 64}, "Внутреннее сопротивление сети, Ом"},
        {"Label6", "GroupBox3", {80, 88}, "Длительность импульса, мсек (10 или 30)"},
        {"Label8", "GroupBox4", {80, 24}, "Емкость батареи, мкФ"},
        {"Label9", "GroupBox4", {80, 48}, "Напряжение батареи, В"},
        {"Label18", "GroupBox4", {80, 72}, "Внутреннее сопротивление, Ом"},
        {"Label7", "GroupBox5", {96, 24}, "Амплитуда импульса тока, А"},
        {"Label19", "GroupBox5", {96, 48}, "Время достижения пика, мсек"},
        {"Label10", "GroupBox6", {8, 16}, "Расчет параметров импульса тока"},
        {"Label11", "GroupBox6", {8, 32}, "в активно-индуктивной нагрузке."},
        {"Label15", "GroupBox6", {8, 48}, "Может работать совместно с программами"},
        {"Label16", "GroupBox6", {8, 64}, "Brona, T_Bronas, K_Lamel или самостоятельно"},
    };
    for (const Row& r : rows)
        QTest::newRow(r.name) << r.parent << r.place << QString::fromUtf8(r.text);
}

void TestLayout::labels() {
    QFETCH(QString, parent);
    QFETCH(QPoint, place);
    QFETCH(QString, text);

    auto* label = fixture.find<QLabel>(QTest::currentDataTag());
    QVERIFY(label);
    QCOMPARE(label->parentWidget()->objectName(), parent);
    QCOMPARE(label->text(), text);
    // With the format fixed as plain text, Qt never tries to read a label's text as markup.
    QCOMPARE(label->textFormat(), Qt::PlainText);
    QCOMPARE(label->pos(), place);
    QCOMPARE(label->height(), 13);
    // The width must be exactly what the text asks for, neither cut nor padded, so no number for
    // it stands in the table.
    QCOMPARE(label->width(), label->sizeHint().width());
    QVERIFY2(label->geometry().right() < label->parentWidget()->width(),
             "the text runs past its group's frame");
    QCOMPARE(label->focusPolicy(), Qt::NoFocus);
}

void TestLayout::informationGroupsColours_data() {
    QTest::addColumn<QColor>("caption");
    QTest::newRow("GroupBox6") << QColor(0, 0, 255);
    QTest::newRow("GroupBox7") << QColor(128, 0, 0);
}

void TestLayout::informationGroupsColours() {
    QFETCH(QColor, caption);
    auto* group = fixture.find<QGroupBox>(QTest::currentDataTag());
    QVERIFY(group);
    // A group box draws its caption in WindowText, and child widgets inherit the palette. The
    // labels must therefore be set back to black, which the loop below checks.
    QCOMPARE(group->palette().color(QPalette::WindowText), caption);
    const QList<QLabel*> labels = group->findChildren<QLabel*>();
    // Without this a group that lost its labels would pass, as the loop would have nothing to
    // check.
    QVERIFY(labels.size() >= 3);
    for (const QLabel* label : labels) {
        QCOMPARE(label->palette().color(QPalette::WindowText), QColor(Qt::black));
        QVERIFY2(label->geometry().right() < group->width(), qPrintable(label->objectName()));
    }
    // The rows share one test, but these labels exist only in GroupBox7.
    if (QTest::currentDataTag() == QByteArray("GroupBox7")) {
        QCOMPARE(fixture.find<QLabel>("Label12")->pos(), QPoint(8, 16));
        QVERIFY(fixture.find<QLabel>("Label13")->text().startsWith("E-mail: "));
        QVERIFY(fixture.find<QLabel>("Label13")->text().endsWith("@example.org"));
        QVERIFY(fixture.find<QLabel>("Label14")->text().startsWith("URL: https://example.org"));
    }
}

// The places were drawn for a window font 13 px high at 96 dpi.
void TestLayout::windowFont() {
    const QFont font = fixture.window().font();
    // At 96 dpi 8 points make 8 * 96 / 72, about 10.7 px; the line height of 13 px also takes in
    // the face's ascent and descent.
    QCOMPARE(font.pointSize(), 8);
    QCOMPARE(QFontInfo(font).family(), QStringLiteral("DejaVu Sans Condensed"));
    QCOMPARE(QFontMetrics(font).height(), 13);
    // Only the window's direct children are compared here, by the face really used.
    for (const QWidget* control :
         fixture.window().findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        QCOMPARE(QFontInfo(control->font()).family(), QFontInfo(font).family());
}

// The keyboard tests count on this starting point.
void TestLayout::initialFocusIsOnTheCheckedSource() { QCOMPARE(fixture.focusName(), "rbGI"); }

// Qt caps a line edit at 32767 characters unless told otherwise.
void TestLayout::editBoxesHaveNoLengthLimit() {
    const QString text(40000, QLatin1Char('7'));
    // setText cuts a text that is too long without any error, so the length is read back. Disabled
    // boxes are included, as a program may still fill them.
    for (QLineEdit* box : fixture.window().findChildren<QLineEdit*>()) {
        box->setText(text);
        QCOMPARE(box->text().size(), text.size());
    }
}

void TestLayout::editBoxesAreNamedByTheirLabels_data() {
    QTest::addColumn<QString>("label");
    // Each box is paired with the label that stands beside it; eReady has none and is tested on
    // its own below.
    const std::pair<const char*, const char*> pairs[] = {
        {"eR", "Label1"},    {"eL", "Label2"},     {"eEd", "Label4"}, {"eRi", "Label5"},
        {"eTImp", "Label6"}, {"eC", "Label8"},     {"eUC", "Label9"}, {"eRiC", "Label18"},
        {"eI0", "Label7"},   {"eTmax", "Label19"},
    };
    for (const auto& [box, label] : pairs) QTest::newRow(box) << QString::fromLatin1(label);
}

void TestLayout::editBoxesAreNamedByTheirLabels() {
    QFETCH(QString, label);
    QAccessibleInterface* box =
        QAccessible::queryAccessibleInterface(fixture.edit(QTest::currentDataTag()));
    // queryAccessibleInterface gives null for an object it cannot describe, so this must come
    // before the name is read.
    QVERIFY(box);
    QCOMPARE(box->text(QAccessible::Name), fixture.find<QLabel>(label.toLatin1())->text());
}

// The status box has no label beside it; a screen reader still names it.
void TestLayout::statusBoxHasAName() {
    QAccessibleInterface* box = QAccessible::queryAccessibleInterface(fixture.edit("eReady"));
    QVERIFY(box);
    QCOMPARE(box->text(QAccessible::Name), QStringLiteral("Состояние"));
}

void TestLayout::closeButtonPicture() {
    auto* exit = fixture.find<QPushButton>("bbExit");
    QCOMPARE(exit->iconSize(), QSize(18, 18));
    const QImage normal = exit->icon().pixmap(18, 18, QIcon::Normal).toImage();
    // The disabled state is asked for directly from the icon, so the button itself need not be
    // disabled.
    const QImage greyed = exit->icon().pixmap(18, 18, QIcon::Disabled).toImage();
    QCOMPARE(normal.size(), QSize(18, 18));
    // Greyness alone is not enough: a picture that was grey from the start, or one not changed at
    // all, must not pass for the disabled one.
    QVERIFY(normal != greyed);
    for (int y = 0; y < greyed.height(); ++y)
        for (int x = 0; x < greyed.width(); ++x) {
            const QRgb pixel = greyed.pixel(x, y);
            // Grey means equal red, green and blue. A fully transparent pixel is left out, since
            // its colour is never seen.
            QVERIFY2(qAlpha(pixel) == 0 ||
                         (qRed(pixel) == qGreen(pixel) && qGreen(pixel) == qBlue(pixel)),
                     "the greyed picture has a colour");
        }
}

void TestLayout::picturesAtTwiceTheDensity_data() {
    QTest::addColumn<int>("side");
    QTest::newRow("close picture") << 18;
    QTest::newRow("window icon") << 32;
}

// At a device pixel ratio of 2 a picture is drawn at twice its pixels, not
// blown up from the picture drawn for a ratio of 1.
void TestLayout::picturesAtTwiceTheDensity() {
    QFETCH(int, side);
    // The side also picks the icon: 18 is the close button's picture, and any other value means
    // the application's window icon.
    const QIcon icon =
        side == 18 ? fixture.find<QPushButton>("bbExit")->icon() : qApp->windowIcon();
    // The size is given in device-independent pixels, so 18 at a ratio of 2 must come back as 36 x
    // 36 real pixels.
    const QPixmap dense = icon.pixmap(QSize(side, side), 2.0);
    QCOMPARE(dense.devicePixelRatio(), 2.0);
    QCOMPARE(dense.size(), QSize(2 * side, 2 * side));
    const QImage single = icon.pixmap(QSize(side, side), 1.0).toImage();
    QCOMPARE(single.size(), QSize(side, side));
    // scaled() without a mode repeats pixels, so each becomes a block of 2 x 2, just what a
    // blown-up picture would look like. Both images are brought to one format first, because
    // QImage counts images of different formats as unequal and the check would then pass whatever
    // they show.
    const QImage doubled = single.scaled(2 * side, 2 * side).convertToFormat(QImage::Format_ARGB32);
    QVERIFY(dense.toImage().convertToFormat(QImage::Format_ARGB32) != doubled);
}

void TestLayout::mainIcon() {
    const QImage icon = main_icon();
    QCOMPARE(icon.size(), QSize(32, 32));
    QCOMPARE(icon.format(), QImage::Format_Indexed8);
    QVERIFY(icon.colorCount() <= 256);
    // In an indexed image the pixel holds only a table index; pixelColor looks it up, so this
    // checks the colour table together with the corner pixel.
    QCOMPARE(icon.pixelColor(0, 0), QColor(192, 192, 192));
    // The picture and its use are separate matters: this makes sure the application has been given
    // an icon at all.
    QVERIFY(!qApp->windowIcon().isNull());
}

QTEST_MAIN(TestLayout)
#include "tst_layout.moc"
