#include "single_run.h"

#include "study/batch_press.h"
#include "text_escape.h"

namespace pik::cli {

int run_single(const Options& options, std::string_view separator, Output& out) {
    using Kind = study::Press::Kind;
    PulseState state;
    const study::Press press = study::press_calculate(state, input_texts(options, separator),
                                                      options.capacitor, separator);
    if (press.kind == Kind::Error) {
        std::string message = escape_text(press.error);
        message.push_back('\n');
        Output err(2, "standard error");
        err << message;
        err.flush();
        return kError;
    }
    out << press.texts.I0 << '\n' << press.texts.Tmax << '\n' << press.texts.Ready << '\n';
    out.flush();
    return press.kind == Kind::CheckFailed ? kCheckFailed : kCalculated;
}

}  // namespace pik::cli
