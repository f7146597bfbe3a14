/*
 * Counts the cores in the kernel's affinity mask, or gives 1 when it cannot be read.
 */
#include "platform/processor_cores.h"

#include <sched.h>

int usable_processor_cores()
{
    cpu_set_t allowed;
    CPU_ZERO(&allowed);
    if (sched_getaffinity(0, sizeof allowed, &allowed) != 0)
        return 1;
    int cores = CPU_COUNT(&allowed);
    return cores > 0 ? cores : 1;
}
