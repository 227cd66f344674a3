/*
 * Turns the two wire options into the conductor whose heating the analysis works out. The name and
 * the pairing are checked as they stand, while the area stays text until read_coil_wire has the
 * separator to read it with.
 */
#include "cli/coil_wire_option.h"

#include <cmath>

#include "command/number_text.h"
#include "text_escape.h"

namespace pik::cli {

namespace {

// Square millimetres to square metres.
constexpr long double kSquareMetresPerMm2 = 1e-6L;

}  // namespace

const ConductorMaterial* read_wire_material(std::string_view name) {
    if (const ConductorMaterial* m = find_conductor_material(name)) return m;
    throw UsageError("unknown wire '" + escape_text(name) + "' (" + conductor_material_names() +
                     ")");
}

void check_wire_pair(const Options& o) {
    if (o.wire_material != nullptr && !o.wire_area)
        throw UsageError("'--wire' needs '--wire-area=MM2', the conductor's cross-section");
    if (o.wire_material == nullptr && o.wire_area)
        throw UsageError("'--wire-area' needs '--wire=MATERIAL', the conductor's material");
}

void read_coil_wire(Options& o, std::string_view separator) {
    if (o.wire_material == nullptr || !o.wire_area) return;
    // NaN stands for an unread text: it fails `area > 0` just as 0 and -1 do, so one test and one
    // message serve them all, infinity included.
    long double area = NAN;
    try {
        area = read_number(*o.wire_area, separator);
    } catch (const ConversionError&) {
    }
    if (!(area > 0 && std::isfinite(area)))
        throw UsageError("--wire-area needs a number of square millimetres > 0: '" +
                         escape_text(*o.wire_area) + "'");
    // The wire holds square metres: 2.5 typed becomes 2.5e-6.
    o.calculate.wire = CoilWire{o.wire_material, area * kSquareMetresPerMm2};
}

}  // namespace pik::cli
