/*
 * Picks the window font by trying the named faces, then the system's general font, then the
 * installed families in turn; the height of a font measured here gives the layout's scale.
 */
#include "ui/window_font.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetrics>
#include <QStringList>

namespace {

constexpr int kReferenceTextHeight = 13;
constexpr int kPointSize = 8;
const char* const kFaces[] = {"DejaVu Sans Condensed", "DejaVu Sans", "Liberation Sans",
                              "Noto Sans"};

QFont windowFontOf(const QString& family) {
    QFont font(family, kPointSize);
    font.setStyleHint(QFont::SansSerif);
    font.setHintingPreference(QFont::PreferFullHinting);
    return font;
}

// QFontInfo describes the face actually matched, not the one requested, so a monospace substitute
// is noticed.
bool proportional(const QFont& font) { return !QFontInfo(font).fixedPitch(); }

}  // namespace

QFont window_font() {
    const QStringList installed = QFontDatabase::families();
    for (const char* face : kFaces)
        if (installed.contains(QLatin1String(face))) return windowFontOf(QLatin1String(face));

    QFont fallback = windowFontOf(QFontDatabase::systemFont(QFontDatabase::GeneralFont).family());
    if (proportional(fallback)) return fallback;
    // A face named as sans-serif first, then any face that is not monospace.
    for (const bool sansOnly : {true, false}) {
        for (const QString& family : installed) {
            // Comes before the name test because a name such as "DejaVu Sans Mono" would pass
            // that.
            if (QFontDatabase::isFixedPitch(family)) continue;
            if (sansOnly && !(family.contains(QLatin1String("Sans")) &&
                              !family.contains(QLatin1String("Serif"))))
                continue;
            return windowFontOf(family);
        }
    }
    // Reached only when no installed family passes as proportional.
    return fallback;
}

double layout_scale(const QFont& font) {
    // The cast keeps the fraction: a height of 16 gives about 1.23, where integer division would
    // give 1.
    return double(QFontMetrics(font).height()) / kReferenceTextHeight;
}
