// The fuzz targets run without R. Pace's look at Ctrl-C is R's, and no
// target gives the code it drives a pace on R's thread, so it is never
// called here: reaching it is a fault.
#include <cstdlib>

#include "pace.h"

namespace lorvane {

void look_at_interrupts(bool) { std::abort(); }

} // namespace lorvane
