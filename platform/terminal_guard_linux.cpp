/*
 * Catches the signals that end the program while the terminal is taken over, and notes changes of
 * its size. guard_terminal saves the earlier actions and installs both handlers, and
 * release_terminal_guard puts those actions back. State is shared at file level because a handler
 * receives only the signal number. The restore sequence has to be set after guard_terminal, which
 * empties it.
 */
#include "platform/terminal_guard.h"

#include <unistd.h>

#include <algorithm>
#include <array>
#include <csignal>
#include <cstring>

namespace {

// Signals that end the program, then those of a crash; both leave the terminal as the
// shell had it before the program ends.
constexpr std::array<int, 9> guarded_signals = {SIGINT,  SIGTERM, SIGHUP, SIGQUIT, SIGSEGV,
                                                SIGABRT, SIGBUS,  SIGFPE, SIGILL};

// Set before the handlers run; the handlers only read them.
int guarded_descriptor = -1;
termios guarded_shell_mode{};
std::array<char, 512> restore_sequence{};
// At 0 the ending handler writes no sequence and only puts the shell mode back.
volatile sig_atomic_t restore_sequence_length = 0;

volatile sig_atomic_t resize_noticed = 0;

std::array<struct sigaction, guarded_signals.size()> previous_actions{};
struct sigaction previous_resize_action {};
bool guarding = false;

void set_action(int signal_number, void (*handler)(int), int flags)
{
    struct sigaction action {};
    action.sa_handler = handler;
    action.sa_flags = flags;
    sigemptyset(&action.sa_mask);
    sigaction(signal_number, &action, nullptr);
}

// Only async-signal-safe calls: write, tcsetattr, sigaction, raise.
extern "C" void put_terminal_back_and_end(int signal_number)
{
    if (restore_sequence_length > 0) {
        [[maybe_unused]] ssize_t written = write(guarded_descriptor, restore_sequence.data(),
                                                 static_cast<size_t>(restore_sequence_length));
    }
    tcsetattr(guarded_descriptor, TCSANOW, &guarded_shell_mode);
    // The default action must be in place before the raise, or this handler would run again. The
    // signal is blocked while its handler runs, so the raised one takes effect on return.
    set_action(signal_number, SIG_DFL, 0);
    raise(signal_number);
}

extern "C" void note_resize(int)
{
    resize_noticed = 1;
}

} // namespace

void guard_terminal(int terminal_descriptor, const termios& shell_mode)
{
    // Without this, a second call would save the guard's own handlers as the previous ones.
    if (guarding)
        release_terminal_guard();
    guarded_descriptor = terminal_descriptor;
    guarded_shell_mode = shell_mode;
    restore_sequence_length = 0;
    resize_noticed = 0;
    // A signal the program was started to ignore (SIGHUP under nohup) stays ignored.
    for (std::size_t index = 0; index < guarded_signals.size(); ++index) {
        sigaction(guarded_signals[index], nullptr, &previous_actions[index]);
        if (previous_actions[index].sa_handler != SIG_IGN)
            set_action(guarded_signals[index], put_terminal_back_and_end, 0);
    }
    sigaction(SIGWINCH, nullptr, &previous_resize_action);
    set_action(SIGWINCH, note_resize, SA_RESTART);
    guarding = true;
}

void set_terminal_restore_sequence(std::string_view sequence)
{
    // Length 0 while the bytes change: a signal arriving in between sends nothing instead of a mix
    // of old and new. A sequence beyond 512 bytes is cut.
    restore_sequence_length = 0;
    std::size_t length = std::min(sequence.size(), restore_sequence.size());
    std::memcpy(restore_sequence.data(), sequence.data(), length);
    restore_sequence_length = static_cast<sig_atomic_t>(length);
}

void release_terminal_guard()
{
    if (!guarding)
        return;
    for (std::size_t index = 0; index < guarded_signals.size(); ++index)
        sigaction(guarded_signals[index], &previous_actions[index], nullptr);
    sigaction(SIGWINCH, &previous_resize_action, nullptr);
    restore_sequence_length = 0;
    guarding = false;
}

bool take_resize_notice()
{
    if (!resize_noticed)
        return false;
    // Several changes before a call give one notice; a change after this line sets the flag anew.
    resize_noticed = 0;
    return true;
}
