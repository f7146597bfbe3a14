#pragma once
// The ways out that skip the run's normal end: SIGINT, SIGTERM and SIGHUP.

#include "dupefinder/status_display.h"

#include <string_view>

// From now on such a signal first puts the cursor back as it was at the start, ends a
// terminal's line and deletes the name index and the file named by delete_on_interruption;
// the program then ends as the signal says. The display must outlive the run.
void guard_against_interruption(StatusDisplay& display);

// The file that a signal deletes as well, from now on until the next call: the report or an
// export while it has its temporary name. An empty name deletes none.
void delete_on_interruption(std::string_view file_name);

// Deletes at once what a signal would: the name index and the file named by
// delete_on_interruption, which is then named no more. For a run that ends by a failure.
void delete_unfinished_files();
