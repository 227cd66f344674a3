#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "options.h"

namespace pik::cli {

// --fields=KEY,KEY,...: tab-separated columns of any values of a run's --json
// object, each by its dotted path ("exact_peak.current_A", "texts.I0"),
// resolved as --limit resolves its keys (analysis_keys.h).
class FieldColumns {
  public:
    // Reads the comma-separated keys. Each must be a value of the --json
    // object of a run of one of `capacitor_sources` (both for a batch, whose
    // lines choose), or one of `extra` (a sweep's "pass"). Throws
    // std::invalid_argument naming the first key that is none.
    static FieldColumns parse(std::string_view text, const std::vector<bool>& capacitor_sources,
                              const std::vector<std::string>& extra = {});

    const std::vector<std::string>& keys() const { return keys_; }

    // The keys, tab-separated, and the line's end.
    std::string header() const;

    // One row of `object`'s values at the keys and the line's end: a number
    // with up to 17 significant digits and a full stop, a text escaped as
    // every text written is, true or false, and an empty field for null or a
    // key the object does not hold (the other source's, in a batch).
    std::string row(const nlohmann::ordered_json& object) const;

  private:
    std::vector<std::string> keys_;
};

// The columns --fields chooses in the mode of `o`, none without it: the
// keys of a run of the source (of either source for a batch), "pass" too
// for a sweep with limits, and only numbers for a tolerance study, whose
// --samples-out file they add columns to. Throws UsageError for an unknown
// key, for --fields with --json or --waveform, and for a tolerance study
// without --samples-out.
std::optional<FieldColumns> read_fields(const Options& o);

}  // namespace pik::cli
