#pragma once
// The front end's console: the text screen with its text window and colours, and the
// keyboard, speaker and clock. Owned by the main driver; every screen operation takes it.
//
// How the front end's screens are built: text_window.h prints through the window that is set
// (the wrap and scroll are platform/screen_printing's), the field editor reads every answer,
// the work box and the title draw the frames, the screen effects wipe and dissolve, and the
// alarm sounds. The folder stands on platform/ alone and knows nothing of listings or tables.

#include "platform/clock.h"
#include "platform/keyboard.h"
#include "platform/screen_printing.h"
#include "platform/speaker.h"
#include "platform/text_screen.h"

constexpr TextWindow question_window{12, 15, 65, 20};

struct Console {
    explicit Console(TextScreen& text_screen) : screen(text_screen) {}

    TextScreen& screen;
    TextWindow window = full_screen_window;
    Colour foreground = colour::light_grey;
    Colour background = colour::black;
    Keyboard keyboard;
    Speaker speaker;
    Clock clock;
};
