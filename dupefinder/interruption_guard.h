#pragma once
// The ways out that skip the run's normal end: SIGINT, SIGTERM and SIGHUP.

#include "dupefinder/status_display.h"

// From now on such a signal first puts the cursor back as it was at the start, ends a
// terminal's line and deletes the name index; the program then ends as the signal says.
// The display must outlive the run.
void guard_against_interruption(StatusDisplay& display);
