#pragma once
// The prune plan as UTF-8 text for the person who decides whether to apply it: what it was
// made from, then per group the copy kept, the copies removed with their listing lines and the
// copies for review with the reason, and the totals.

#include "dupefinder/export_sink.h"
#include "dupefinder/prune_plan.h"

void write_plan_text(ExportSink& sink, const PrunePlan& plan);
