#pragma once
// A machine that says no: the address space of a test's process limited, as ulimit -v limits
// it, so that only so many more threads can be started and the stack of any further one does
// not fit, or so that only so many bytes more can be mapped.

#include <sys/resource.h>

// Limits this process to what it maps now and so many bytes more, for good. For a process of
// its own, such as a death test's.
void leave_room_for_bytes(rlim_t bytes);

// Limits this process to what it maps now, the stacks of so many more threads and half a stack
// besides, for good. For a process of its own, such as a death test's, that has not ended a
// thread before: the stacks of ended threads are kept for new ones.
void leave_room_for_threads(int thread_count);

// True in a sanitizer's build, where a limit is of use to the thread tests alone: the
// sanitizer's own mappings outgrow any limit that a program starts under, and its allocator
// ends the program when a limit refuses it memory.
bool runs_under_a_sanitizer();
