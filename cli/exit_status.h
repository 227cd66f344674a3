#pragma once

// Every exit status of pik-calc, in one table. Each mode returns one of these
// and nothing else; a message that standard error cannot take (closed, full, a
// reader gone) never changes it: see error_output.h. The failures of use, of
// data and of I/O take the values of <sysexits.h>, which scripts test for.
// docs/reference/exit-status.md is generated from kExitStatuses and a test
// compares the two.

namespace pik::cli {

inline constexpr int kCalculated = 0;
inline constexpr int kCheckFailed = 1;
inline constexpr int kNoSolution = 1;  // --solve: no root in the bracket, or several
inline constexpr int kCalculationError = 2;
inline constexpr int kUsageError = 64;
inline constexpr int kBadBatchLine = 65;
inline constexpr int kBadSamplesFile = 65;
inline constexpr int kIoError = 74;

struct ExitStatus {
    int code;
    const char* name;
    const char* when;
};

inline constexpr ExitStatus kExitStatuses[] = {
    {kCalculated, "kCalculated",
     "a calculation ran: a single run that calculated, every line of --batch and every point of "
     "--sweep whatever its outcome (written in its row), a tolerance study that ran, --help, "
     "--version"},
    {kCheckFailed, "kCheckFailed",
     "a single run whose input check failed: a value is out of range (the first two lines are "
     "then empty); --sensitivity at inputs whose check failed; --solve that finds no root in its "
     "bracket, several, or a point of it without the figure (message on stderr)"},
    {kCalculationError, "kCalculationError",
     "a single run, or a tolerance study's nominal inputs, that stopped with an error: a text "
     "that is no number, an arithmetic fault (message on stderr)"},
    {kUsageError, "kUsageError",
     "EX_USAGE: an unknown or repeated option, a missing or bad value, an option without effect, "
     "a bad separator"},
    {kBadBatchLine, "kBadBatchLine",
     "EX_DATAERR: a batch line that is not a source and eight texts, or one longer than the line "
     "limit (1 MiB): the lines before it are written, nothing after"},
    {kIoError, "kIoError",
     "EX_IOERR: a failed read or write of stdin or stdout, no memory, a thread that cannot start"},
};

}  // namespace pik::cli
