#pragma once
// The keyboard as DOS reports it.

#include <deque>

// A key as DOS reports it: the character code 0-255, or minus the
// scan code of an extended key.
using KeyCode = int;

namespace key {
constexpr KeyCode ctrl_a = 1, backspace = 8, tab = 9, enter = 13, escape = 27;
constexpr KeyCode f1 = -59, f10 = -68;
constexpr KeyCode home = -71, up = -72, left = -75, right = -77, end = -79, down = -80;
constexpr KeyCode insert = -82, del = -83;
// What a key that has no PC code gives: no field takes it, so it beeps.
constexpr KeyCode unmapped = -255;
} // namespace key

// Owned by the program's console. typed holds the keys that wait to be read. The scripted
// twin also keeps typed_later: keys the operator types only once the program waits for a
// key, so that discarding the keys typed ahead leaves them.
struct Keyboard {
    std::deque<KeyCode> typed;
    std::deque<KeyCode> typed_later;
};

// True when a key waits to be read; never waits.
bool key_waiting(Keyboard& keyboard);
// Waits for a key and takes it.
KeyCode read_key(Keyboard& keyboard);
// Drops every key that waits.
void discard_pending_keys(Keyboard& keyboard);
