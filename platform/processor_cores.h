#pragma once
// How many processor cores the program may run on, for splitting work between threads.

// The cores that the process is allowed to run on; at least 1.
int usable_processor_cores();
