// The keyboard for tests: keys come from the script in Keyboard::typed.
#include "platform/keyboard.h"

#include <stdexcept>

bool key_waiting(Keyboard& keyboard)
{
    return !keyboard.typed.empty();
}

KeyCode read_key(Keyboard& keyboard)
{
    // A read with nothing typed takes just one later key; the rest stay in typed_later, where
    // key_waiting does not see them.
    if (keyboard.typed.empty() && !keyboard.typed_later.empty()) {
        keyboard.typed.push_back(keyboard.typed_later.front());
        keyboard.typed_later.pop_front();
    }
    if (keyboard.typed.empty())
        throw std::logic_error("the scripted keyboard ran out of keys");
    KeyCode code = keyboard.typed.front();
    keyboard.typed.pop_front();
    return code;
}

void discard_pending_keys(Keyboard& keyboard)
{
    // Keys in typed_later are kept, as they have not been typed yet.
    keyboard.typed.clear();
}
