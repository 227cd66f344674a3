#pragma once

#include <string_view>

#include "calc/coil_heating.h"
#include "options.h"

namespace pik::cli {

// --wire=MATERIAL and --wire-area=MM2: the coil's conductor, for its heating.

// The material named; throws UsageError for another name.
const ConductorMaterial* read_wire_material(std::string_view name);

// Throws UsageError when only one of --wire and --wire-area is given.
void check_wire_pair(const Options& o);

// Reads --wire-area with `separator` into o.calculate.wire; throws UsageError
// for a text that is not a positive number of square millimetres.
void read_coil_wire(Options& o, std::string_view separator);

}  // namespace pik::cli
