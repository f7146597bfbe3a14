// A stand-in for the dupe finder in hand-off tests. It notes in stand_in_run.txt what it was
// given and what it found, writes a group count of 12 into the screen it was handed, and
// leaves its name index behind, as the dupe finder does when it cannot create its report.
// When the file stand_in_stores_itself exists, it also leaves a pairscan.ovl of its own.

#include "platform/shared_screen.h"

#include <sys/stat.h>

#include <fstream>
#include <string_view>

namespace {

bool exists(const char* name)
{
    struct stat status {};
    return stat(name, &status) == 0;
}

void write_status_text(TextScreen& screen, std::string_view text)
{
    int column = 23;
    for (char character : text)
        put_cell(screen, 17, column++, static_cast<std::uint8_t>(character), 0x1f);
}

} // namespace

int main(int argument_count, char** arguments)
{
    TextScreen* screen = attach_inherited_screen();
    std::ofstream run_notes("stand_in_run.txt");
    run_notes << "arguments=" << argument_count - 1 << "\n";
    run_notes << "tail=" << (argument_count > 1 ? arguments[1] : "") << "\n";
    run_notes << "screen=" << (screen != nullptr ? "yes" : "no") << "\n";
    run_notes << "stored present=" << (exists("pairscan.ovl") ? "yes" : "no") << "\n";
    if (screen != nullptr)
        write_status_text(*screen, "12 Suspects to BBS_DIRS.DUP");
    std::ofstream("iname.fdx") << "index";
    if (exists("stand_in_stores_itself"))
        std::ofstream("pairscan.ovl") << "in the way";
    return 0;
}
