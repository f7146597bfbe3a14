#pragma once
// The whole life of pruneway, from the opening to the closing summary.
//
// How the front end's driver is built: pruneway's main reads the command line
// (command_line.h) and takes the directory lock, the shared screen and the terminal; this main
// driver alone takes the steps in order. The setup questions return typed choices
// (run_options.h). The listing loop (listing_loop.h) converts the listing list into the table
// under every data-safety rule and serves any driver, which shows it through a sink of
// function objects: conversion_display.h on the screen. The error handler prints by the error
// number. The hand-off (dupe_finder_handoff.h) readies, runs and stores back the dupe finder
// without a screen; this driver shows it and asks in between. How the finder ended is judged
// once (finder_verdict.h), for this driver and the batch driver alike. The batch driver
// (batch_driver.h) takes the same steps without a screen, its answers from the options
// (batch_options.h), its lines written by batch_lines.h. No file here calls back into a file
// that calls it.

#include "frontend/driver/run_state.h"
#include "frontend/ui/console.h"

// Runs the front end on the console, whose screen shows the operator's screen, with the
// cursor row at start as start_row. The caller has checked for colour and gives the terminal
// back as the end asks; the state tells what the run did.
RunEnd run_front_end(Console& console, RunState& state, int start_row);

// The rows that the normal end leaves on the operator's screen: the summary and, after a
// format error, its two lines.
struct SummaryRows {
    int first_row;
    int last_row;
};
SummaryRows summary_rows(const Console& console, const RunState& state);

// The exit status of a run that did not end by a signal: 0 for a normal end and for the dupe
// finder alone, unless the dupe finder failed; 1 for every other end.
int exit_status(RunEnd end, const RunState& state);

// The hand-off: the dupe finder made ready, offered to the operator, its options asked, run
// and stored back; not run when there is none or the operator declines it.
FinderRun hand_off_to_dupe_finder(Console& console);
