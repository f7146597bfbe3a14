#pragma once
// The text screen in a memory mapping that a child program shares, as both programs shared
// the PC's text buffer. The child finds it by a descriptor named in its environment.

#include "platform/text_screen.h"

#include <optional>

// The environment variable that names the inherited descriptor of the shared screen.
constexpr const char* shared_screen_variable = "PRUNEWAY_SCREEN_FD";

// Creates a shared screen; nullptr when the system refuses. It lives until the program ends.
TextScreen* create_shared_screen();

// The descriptor of the mapping that holds this screen, when it is a shared one.
std::optional<int> shared_screen_descriptor(const TextScreen& screen);

// The screen handed down by the parent program, or nullptr when there is none.
TextScreen* attach_inherited_screen();
