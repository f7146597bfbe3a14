#pragma once
// The writer's side of the conversion ahead: the next listing converted into the table by
// playing back the logs of its parts, in their order, while each is the conversion that the
// writer would make now, and by converting the rest itself.

#include "frontend/listings/ahead_state.h"

// Converts the next listing into the table, reporting to the progress sink, as
// take_converted_listing says.
ListingResult play_next_listing(AheadState& state, TableWriter& writer,
                                const ProgressSink& progress);
