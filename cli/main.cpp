// pik-calc: the Calculate command without the window, for scripts and batch work.

#include <iostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "batch.h"
#include "locale/decimal_separator.h"
#include "options.h"
#include "press.h"

namespace {

constexpr int kCalculated = 0;
constexpr int kCheckFailed = 1;
constexpr int kError = 2;
constexpr int kUsageError = 64;

int run_once(pik::PulseState& state, const pik::cli::Options& o, const std::string& separator) {
    using Kind = pik::cli::Press::Kind;
    const pik::cli::Press press = pik::cli::press_calculate(
        state, pik::cli::input_texts(o, separator), o.capacitor, separator);
    if (press.kind == Kind::Error) {
        std::cerr << press.error << '\n';
        return kError;
    }
    std::cout << press.texts.I0 << '\n' << press.texts.Tmax << '\n' << press.texts.Ready << '\n';
    return press.kind == Kind::CheckFailed ? kCheckFailed : kCalculated;
}

}  // namespace

int main(int argc, char** argv) {
    std::ios::sync_with_stdio(false);
    pik::cli::Options options;
    try {
        options = pik::cli::parse_options(std::vector<std::string>(argv + 1, argv + argc));
    } catch (const std::invalid_argument& e) {
        std::cerr << "pik-calc: " << e.what() << '\n' << pik::cli::kUsage;
        return kUsageError;
    }
    if (options.help) {
        std::cout << pik::cli::kUsage;
        return 0;
    }
    const std::string separator = options.separator.value_or(pik::system_decimal_separator());
    pik::PulseState state;
    if (options.batch) return pik::cli::run_batch(state, separator, std::cin, std::cout, std::cerr);
    return run_once(state, options, separator);
}
