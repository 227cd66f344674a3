/*
 * Describes a press's inputs as one JSON object: the texts as typed, then the circuit values read
 * back from them. Frequency, angle and half-cycles start as null and are filled as far as the
 * reading gets, so a bad text costs some values but not the object.
 */
#include "cli/inputs_json.h"

#include <cmath>

#include "cli/circuit_options.h"
#include "cli/json_number.h"
#include "command/circuit_inputs.h"
#include "command/number_text.h"
#include "text_escape.h"

namespace pik::cli {

nlohmann::ordered_json inputs_json(const InputTexts& texts, const CalculateOptions& options,
                                   std::string_view separator) {
    using json = nlohmann::ordered_json;
    json j = {{"R", texts.R},       {"L", texts.L}, {"Ed", texts.Ed}, {"Ri", texts.Ri},
              {"TImp", texts.TImp}, {"C", texts.C}, {"UC", texts.UC}, {"RiC", texts.RiC}};
    // Runs while j holds the eight texts and nothing else, since get<std::string> throws on a
    // member that is not a string.
    for (auto& [key, value] : j.items()) value = escape_text(value.get<std::string>());
    j["ranges"] = ranges_name(options.ranges);
    json frequency, angle, half_cycles;
    try {
        const CircuitValues v = read_circuit_values(texts, separator);
        const auto number = json_number_or_null;
        frequency = number(v.frequency_Hz);
        angle = number(v.firing_angle_deg);
        if (!texts.half_cycles.empty()) {
            // A whole count is written as the integer 2, not 2.0. The bound keeps the cast within
            // long long and turns away infinity, which equals its own floor.
            half_cycles =
                v.half_cycles == std::floor(v.half_cycles) && std::fabs(v.half_cycles) < 1e15L
                    ? json(static_cast<long long>(v.half_cycles))
                    : number(v.half_cycles);
        } else {
            // Without --half-cycles, TImp says: 10 ms drives one, 30 ms two.
            const long double timp = read_number(texts.TImp, separator);
            // Another TImp, such as 20, leaves half_cycles null.
            if (timp == 10.0L) half_cycles = 1;
            if (timp == 30.0L) half_cycles = 2;
        }
    } catch (const ConversionError&) {
        // A text that is not a number leaves its value and those after it null.
    }
    j["frequency_Hz"] = frequency;
    j["firing_angle_deg"] = angle;
    j["half_cycles"] = half_cycles;
    j["switch"] = bank_switch_name(options.bank_switch);
    return j;
}

}  // namespace pik::cli
