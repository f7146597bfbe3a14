/*
 * Remembers the calling thread's allowed cores, narrows them to the lowest one, and puts the
 * remembered set back on destruction.
 */
#include "tests/support/one_core_only.h"

OneCoreOnly::OneCoreOnly()
{
    CPU_ZERO(&allowed_);
    sched_getaffinity(0, sizeof allowed_, &allowed_);
    int core = 0;
    while (!CPU_ISSET(core, &allowed_))
        ++core;
    cpu_set_t one_core;
    CPU_ZERO(&one_core);
    CPU_SET(core, &one_core);
    sched_setaffinity(0, sizeof one_core, &one_core);
}

OneCoreOnly::~OneCoreOnly()
{
    sched_setaffinity(0, sizeof allowed_, &allowed_);
}
