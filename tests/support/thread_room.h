#pragma once
// A machine that says no: the address space of a test's process limited, as ulimit -v limits
// it, so that only so many more threads can be started and the stack of any further one does
// not fit.

// Limits this process to what it maps now, the stacks of so many more threads and half a stack
// besides, for good. For a process of its own, such as a death test's, that has not ended a
// thread before: the stacks of ended threads are kept for new ones.
void leave_room_for_threads(int thread_count);

// True where a program of this build starts under a limit of a gibibyte, as ulimit -v 1048576
// sets it: a sanitizer's own mappings outgrow any such limit from the start.
bool programs_start_in_a_limited_address_space();
