#pragma once

// Every exit status of pik-calc, in one table. Each mode returns one of these
// and nothing else; a message that standard error cannot take (closed, full, a
// reader gone) never changes it: see error_output.h. The failures of use, of
// data and of I/O take the values of <sysexits.h>, which scripts test for.
//
//   status  name               when
//   0       kCalculated        a calculation ran: a single run that calculated,
//                              every line of --batch and every point of --sweep
//                              whatever its outcome (written in its row), a
//                              tolerance study that ran, --help, --version
//   1       kCheckFailed       a single run whose input check failed: a value
//                              is out of range
//   2       kCalculationError  a single run, or a tolerance study's nominal
//                              inputs, that stopped with an error: a text that
//                              is no number, an arithmetic fault
//   64      kUsageError        EX_USAGE: an unknown or repeated option, a
//                              missing or bad value, an option without effect
//   65      kBadBatchLine      EX_DATAERR: a batch line that is not a source and
//                              eight texts, or one longer than the line limit
//   65      kBadSamplesFile    EX_DATAERR: samples files that are not one tolerance
//                              study's, or miss or double a sample
//   74      kIoError           EX_IOERR: a failed read or write of stdin or
//                              stdout, no memory, a thread that cannot start

namespace pik::cli {

inline constexpr int kCalculated = 0;
inline constexpr int kCheckFailed = 1;
inline constexpr int kCalculationError = 2;
inline constexpr int kUsageError = 64;
inline constexpr int kBadBatchLine = 65;
inline constexpr int kBadSamplesFile = 65;
inline constexpr int kIoError = 74;

}  // namespace pik::cli
