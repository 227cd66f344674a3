#pragma once

#include <cstddef>
#include <stdexcept>
#include <string>
#include <vector>

#include "study/tolerance_study.h"

namespace pik::cli {

// The samples file of a tolerance study, one of the shards a study split by
// index ranges leaves, for `--tolerance-report` to merge:
//   line 1  {"pik-calc tolerance samples":[ARGUMENT,...]}: the options that
//           define the study, the separator last, as the report needs them
//   line 2  the column names: index, the toleranced inputs (in the units typed:
//           C in uF), outcome, then the figures (exact_peak.current_A,
//           exact_peak.time_s, i2t_A2s, the study's further figures)
//   then    one line per sample in index order: its index, its inputs, "ok" or
//           the reason it has no figures, and the figures with 17 significant
//           digits and a full stop (enough to give each double back exactly),
//           a figure without a value left empty.

// The first two lines.
std::string samples_file_head(const std::vector<std::string>& study_args,
                              const study::ToleranceStudy& study);

// The line of sample `index`, with its end.
std::string samples_file_row(const study::ToleranceStudy& study, long long index,
                             const study::SampleResult& r);

// A samples file that cannot be merged: what() names the file and the fault.
class SamplesFileError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// The study's arguments recorded in the first line of `path`. Throws
// SamplesFileError, IoError.
std::vector<std::string> read_study_args(const std::string& path);

// Reads the files of one study (the same first two lines in each, checked
// against `head`), checks that they hold every index below study.samples
// exactly once, and adds the samples in index order. Throws SamplesFileError
// naming what is missing, doubled or malformed.
void merge_samples_files(const std::vector<std::string>& paths, const std::string& head,
                         const study::ToleranceStudy& study,
                         study::ToleranceAccumulator& accumulator);

}  // namespace pik::cli
