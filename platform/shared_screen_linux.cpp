#include "platform/shared_screen.h"

#include "platform/inherited_descriptor.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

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

// Only a memory file of the screen's size is taken for the screen.
bool holds_a_screen(int descriptor)
{
    struct stat status {};
    return fstat(descriptor, &status) == 0 && S_ISREG(status.st_mode) &&
           status.st_size == static_cast<off_t>(sizeof(TextScreen));
}

// The memory file keeps the screen's size for good, so that no child can cut the mapping
// short under the front end (a read past its end would end the front end by SIGBUS).
bool fix_size(int descriptor)
{
    return ftruncate(descriptor, sizeof(TextScreen)) == 0 &&
           fcntl(descriptor, F_ADD_SEALS, F_SEAL_SHRINK | F_SEAL_GROW | F_SEAL_SEAL) == 0;
}

} // namespace

TextScreen* create_shared_screen()
{
    int descriptor = memfd_create("pruneway-screen", MFD_ALLOW_SEALING);
    if (descriptor < 0)
        return nullptr;
    TextScreen* screen = nullptr;
    if (fix_size(descriptor))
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
    std::optional<int> descriptor = inherited_descriptor(shared_screen_variable);
    if (!descriptor || !holds_a_screen(*descriptor))
        return nullptr;
    TextScreen* screen = map_screen(*descriptor);
    if (screen != nullptr)
        the_mapping = {screen, *descriptor};
    return screen;
}
