// Writes the exit-status table of docs/reference/exit-status.md from the code's
// own table, so that the document cannot drift from what pik-calc returns.

#include <iostream>

#include "cli/exit_status.h"

int main() {
    std::cout << "| Status | Name | When |\n|---:|---|---|\n";
    for (const pik::cli::ExitStatus& s : pik::cli::kExitStatuses)
        std::cout << "| " << s.code << " | `" << s.name << "` | " << s.when << " |\n";
}
