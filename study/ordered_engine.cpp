/*
 * Forwards the CPU count to the platform layer, keeping that header out of the engine's templates.
 */
#include "study/ordered_engine.h"

#include "platform/platform.h"

namespace pik::study {

unsigned available_cpus() { return platform::usable_core_count(); }

}  // namespace pik::study
