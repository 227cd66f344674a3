#pragma once

namespace pik::cli {

// The text of --help: usage, options, output formats and exit statuses.
extern const char* const kUsage;

// The line --version prints: the program's name and the project's version.
extern const char* const kVersion;

}  // namespace pik::cli
