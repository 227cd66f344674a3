#pragma once

#include <QString>

// Why the shared library at `path` cannot be loaded safely, or an empty text
// if it looks whole. The dynamic loader maps a library's segments without
// checking them against the file's size: a truncated file loads and then
// dies of SIGBUS when its missing pages are touched. So the ELF header, the
// segments and the section table are checked against the file first.
QString damaged_module_reason(const QString& path);
