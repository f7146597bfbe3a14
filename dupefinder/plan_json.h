#pragma once
// The prune plan as one JSON object for the apply: the heading, per group the facts of the copy
// to keep and one action for every other copy (its facts, remove or review and why, the kept
// copy's facts and the entry line in its listing), and the totals. All paths absolute, text in
// UTF-8, integers as numbers; each group stands on a line of its own.

#include "dupefinder/export_sink.h"
#include "dupefinder/prune_plan.h"

constexpr std::string_view plan_format_name = "pairscan-prune-plan";
constexpr int plan_format_version = 1;

void write_plan_json(ExportSink& sink, const PrunePlan& plan);
