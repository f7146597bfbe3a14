#pragma once
// The front end's console: the text screen with its text window and colours, and the
// keyboard, speaker and clock. Owned by the main driver; every screen operation takes it.

#include "platform/clock.h"
#include "platform/keyboard.h"
#include "platform/speaker.h"
#include "platform/text_screen.h"

// A rectangle of the screen, in screen positions counted from 1.
struct TextWindow {
    int left_column = 1;
    int top_row = 1;
    int right_column = screen_columns;
    int bottom_row = screen_rows;
    bool operator==(const TextWindow&) const = default;
};

constexpr TextWindow question_window{12, 15, 65, 20};
constexpr TextWindow full_screen_window{1, 1, screen_columns, screen_rows};

struct Console {
    explicit Console(TextScreen& text_screen) : screen(text_screen) {}

    TextScreen& screen;
    TextWindow window = full_screen_window;
    int foreground = 7;
    int background = 0;
    Keyboard keyboard;
    Speaker speaker;
    Clock clock;
};
