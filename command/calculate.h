#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "calc/circuit.h"
#include "calc/pulse.h"

namespace pik {

// The texts of the eight input boxes, in UTF-8, and of pik-calc's circuit
// inputs beyond them: the mains frequency (Hz), the firing angle (degrees) and
// the number of driven half-cycles. An empty circuit text keeps the window's
// circuit (50 Hz, 0 degrees, half-cycles from TImp); the window never sets them.
struct InputTexts {
    std::string R, L, Ed, Ri, TImp, C, UC, RiC;
    std::string frequency = {}, firing_angle = {}, half_cycles = {};
};

// The boxes' texts when the program starts; also the defaults of pik-calc.
// Fractions are written with `separator`, so that the program can calculate
// from its own defaults in any locale.
InputTexts initial_texts(std::string_view separator);

// Which source's boxes are enabled: eEd for the mains, eUC for the capacitor.
struct SourceFlags {
    bool mainsEnabled = true;
    bool capacitorEnabled = false;
};

enum class Outcome {
    Calculated,   // texts hold the peak current, its time in ms and the status
    CheckFailed,  // a value is out of range: Ready holds why, I0 and Tmax are empty
    NoSource,     // neither source enabled: no box is to change
};

struct OutputTexts {
    std::string I0, Tmax, Ready;
};

struct CalculateResult {
    Outcome outcome;
    OutputTexts texts;
    CircuitOptions circuit = {};  // the circuit calculated, after Calculated
};

// Which range checks run. Window: all eleven, the window's own. Open: the
// eight physical ones (every value > 0, TImp 10 or 30) without the product's
// three limits (Ed <= 220 V, C 100 ... 1000 uF, UC <= 300 V), for circuits
// beyond the product's range.
enum class Ranges { Window, Open };

// What pik-calc may set beyond the eight boxes' texts; the defaults are the
// window's.
struct CalculateOptions {
    Ranges ranges = Ranges::Window;
    BankSwitch bank_switch = BankSwitch::Gap;
    std::optional<CoilWire> wire = {};  // the coil's conductor, for its heating
};

// The message of the first range check that fails, in the order the user is
// told about them, or nullptr when all pass. Both sources' values are checked
// whichever is selected. `ranges` says which checks run.
const char* first_failed_check(const TPulseParams& p, Ranges ranges = Ranges::Window);

// The mains amplitude Um for the rms voltage Ed.
long double mains_amplitude(long double Ed);

// The Calculate command: converts the texts into state.params, checks them,
// runs the selected source's peak search into state.peak and returns the texts
// of eI0, eTmax and eReady. `separator` is the decimal separator, one UTF-8
// character. Throws ConversionError for a text that is not a number and
// FloatingPointError for an arithmetic fault; then no box is to change.
// `options` are pik-calc's settings beyond the boxes.
CalculateResult Calculate(PulseState& state, const InputTexts& in, SourceFlags flags,
                          std::string_view separator, const CalculateOptions& options = {});

}  // namespace pik
