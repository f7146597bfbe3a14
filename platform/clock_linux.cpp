// Timed waits on the monotonic clock; the screen is presented while they last.
#include "platform/clock.h"

#include "platform/terminal.h"
#include "platform/terminal_session.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <ctime>

namespace {

// The PC's colour adapter refreshes the screen 70 times a second.
constexpr double retrace_interval_seconds = 1.0 / 70;

// A long wait presents the screen this often, so that a resize is followed meanwhile.
constexpr double wait_slice_seconds = 1.0 / 30;

void sleep_seconds(double seconds)
{
    if (seconds <= 0)
        return;
    timespec remaining{};
    remaining.tv_sec = static_cast<time_t>(seconds);
    remaining.tv_nsec = static_cast<long>((seconds - static_cast<double>(remaining.tv_sec)) * 1e9);
    while (nanosleep(&remaining, &remaining) != 0 && errno == EINTR) {
    }
}

} // namespace

double monotonic_seconds()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

void wait_seconds(Clock& clock, double seconds)
{
    double deadline = monotonic_seconds() + seconds;
    for (double remaining = seconds; remaining > 0; remaining = deadline - monotonic_seconds()) {
        present_screen();
        sleep_seconds(std::min(remaining, wait_slice_seconds));
    }
    present_screen();
    clock.elapsed_seconds += seconds;
}

void wait_seconds_or_key(Clock& clock, Keyboard& keyboard, double seconds)
{
    double start = monotonic_seconds();
    wait_for_typed_key(keyboard, seconds);
    clock.elapsed_seconds += monotonic_seconds() - start;
}

void wait_for_retrace(Clock& clock)
{
    present_screen();
    double now = monotonic_seconds();
    double next_tick = (std::floor(now / retrace_interval_seconds) + 1) * retrace_interval_seconds;
    sleep_seconds(next_tick - now);
    clock.elapsed_seconds += next_tick - now;
}
