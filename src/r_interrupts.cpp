// The looks at Ctrl-C and time limits that every Pace on R's thread takes.

#include "pace.h"
#include "r_calls.h"

namespace lorvane {

void look_at_interrupts(bool and_clock) {
    if (and_clock) {
        check_interrupt_and_clock();
    } else {
        check_interrupt();
    }
}

} // namespace lorvane
