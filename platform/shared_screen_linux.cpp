#include "platform/shared_screen.h"

#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <charconv>
#include <cstdlib>
#include <cstring>
#include <new>

namespace {

struct SharedMapping {
    TextScreen* screen = nullptr;
    int descriptor = -1;
};

// The mapping this program created or inherited; one per program.
SharedMapping the_mapping;

TextScreen* map_screen(int descriptor)
{
    void* address =
        mmap(nullptr, sizeof(TextScreen), PROT_READ | PROT_WRITE, MAP_SHARED, descriptor, 0);
    if (address == MAP_FAILED)
        return nullptr;
    return static_cast<TextScreen*>(address);
}

std::optional<int> inherited_descriptor()
{
    const char* text = std::getenv(shared_screen_variable);
    if (text == nullptr)
        return std::nullopt;
    int descriptor = -1;
    const char* end = text + std::strlen(text);
    auto [last, error] = std::from_chars(text, end, descriptor);
    if (error != std::errc() || last != end || descriptor < 3)
        return std::nullopt;
    return descriptor;
}

// Only a memory file of the screen's size is taken for the screen.
bool holds_a_screen(int descriptor)
{
    struct stat status {};
    return fstat(descriptor, &status) == 0 && S_ISREG(status.st_mode) &&
           status.st_size == static_cast<off_t>(sizeof(TextScreen));
}

} // namespace

TextScreen* create_shared_screen()
{
    int descriptor = memfd_create("pruneway-screen", 0);
    if (descriptor < 0)
        return nullptr;
    TextScreen* screen = nullptr;
    if (ftruncate(descriptor, sizeof(TextScreen)) == 0)
        screen = map_screen(descriptor);
    if (screen == nullptr) {
        close(descriptor);
        return nullptr;
    }
    new (screen) TextScreen{};
    the_mapping = {screen, descriptor};
    return screen;
}

std::optional<int> shared_screen_descriptor(const TextScreen& screen)
{
    if (the_mapping.screen != &screen)
        return std::nullopt;
    return the_mapping.descriptor;
}

TextScreen* attach_inherited_screen()
{
    std::optional<int> descriptor = inherited_descriptor();
    if (!descriptor || !holds_a_screen(*descriptor))
        return nullptr;
    TextScreen* screen = map_screen(*descriptor);
    if (screen != nullptr)
        the_mapping = {screen, *descriptor};
    return screen;
}
