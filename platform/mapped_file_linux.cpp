#include "platform/mapped_file.h"

#include <sys/mman.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <csignal>
#include <mutex>
#include <utility>

namespace {
// A mapping that a SIGBUS may fall in; free while start is 0. The handler reads it while other
// threads claim and free ranges, so each field is atomic and a range counts only once both
// of its ends are set.
struct GuardedRange {
    std::atomic<bool> in_use{false};
    std::atomic<std::uintptr_t> start{0};
    std::atomic<std::uintptr_t> end{0};
    std::atomic<bool> lost_bytes{false};
};

// Far more than the few files that a program maps at once.
constexpr std::size_t most_guarded_ranges = 16;
std::array<GuardedRange, most_guarded_ranges> guarded_ranges;

std::uintptr_t page_bytes = 4096; // set with the handler, before any range is guarded
struct sigaction action_before_guard {};
std::once_flag handler_installed;

// Maps zero pages over the rest of the guarded range from the page of the fault on, so that
// the read that faulted finds zero bytes when it is tried again. Only async-signal-safe steps:
// atomic loads and stores, the mmap system call and sigaction. The call is made directly, since
// a thread sanitizer takes its own mmap for a write of the pages that other threads may be
// reading: they read the file's bytes or zeros, and the table's stamp check finds the change.
void on_bus_error(int, siginfo_t* info, void*)
{
    auto address = reinterpret_cast<std::uintptr_t>(info->si_addr);
    for (GuardedRange& range : guarded_ranges) {
        std::uintptr_t start = range.start.load();
        std::uintptr_t end = range.end.load();
        if (start == 0 || address < start || address >= end)
            continue;
        std::uintptr_t page = address / page_bytes * page_bytes;
        if (syscall(SYS_mmap, page, end - page, PROT_READ, MAP_PRIVATE | MAP_ANONYMOUS | MAP_FIXED,
                    -1, 0) == -1)
            break;
        range.lost_bytes.store(true);
        return;
    }
    // Not a read of a guarded file: the fault, tried again, ends the program as it would have.
    sigaction(SIGBUS, &action_before_guard, nullptr);
}

void install_handler()
{
    page_bytes = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
    struct sigaction action {};
    action.sa_sigaction = on_bus_error;
    action.sa_flags = SA_SIGINFO;
    sigemptyset(&action.sa_mask);
    sigaction(SIGBUS, &action, &action_before_guard);
}

// The range's guard; -1 when every guard is taken.
int claim_guard(std::uintptr_t start, std::uintptr_t end)
{
    std::call_once(handler_installed, install_handler);
    for (std::size_t index = 0; index < guarded_ranges.size(); ++index) {
        GuardedRange& range = guarded_ranges[index];
        bool free = false;
        if (!range.in_use.compare_exchange_strong(free, true))
            continue;
        range.lost_bytes.store(false);
        range.end.store(end);
        range.start.store(start);
        return static_cast<int>(index);
    }
    return -1;
}

void free_guard(int guard)
{
    GuardedRange& range = guarded_ranges[static_cast<std::size_t>(guard)];
    range.start.store(0);
    range.end.store(0);
    range.in_use.store(false);
}
} // namespace

MappedFile::MappedFile(MappedFile&& other) noexcept
    : start_(std::exchange(other.start_, nullptr)),
      size_bytes_(std::exchange(other.size_bytes_, 0)), guard_(std::exchange(other.guard_, -1))
{
}

MappedFile& MappedFile::operator=(MappedFile&& other) noexcept
{
    std::swap(start_, other.start_);
    std::swap(size_bytes_, other.size_bytes_);
    std::swap(guard_, other.guard_);
    return *this;
}

MappedFile::~MappedFile()
{
    if (start_ == nullptr)
        return;
    free_guard(guard_);
    munmap(const_cast<std::uint8_t*>(start_), size_bytes_);
}

bool MappedFile::lost_bytes() const
{
    return guard_ >= 0 && guarded_ranges[static_cast<std::size_t>(guard_)].lost_bytes.load();
}

std::optional<MappedFile> map_for_reading(const File& file, std::uint64_t size_bytes)
{
    void* start = mmap(nullptr, size_bytes, PROT_READ, MAP_PRIVATE, file.descriptor(), 0);
    if (start == MAP_FAILED)
        return std::nullopt;
    auto first = reinterpret_cast<std::uintptr_t>(start);
    int guard = claim_guard(first, first + size_bytes);
    if (guard < 0) {
        munmap(start, size_bytes);
        return std::nullopt;
    }
    madvise(start, size_bytes, MADV_SEQUENTIAL);
    madvise(start, size_bytes, MADV_WILLNEED);
    MappedFile mapped;
    mapped.start_ = static_cast<const std::uint8_t*>(start);
    mapped.size_bytes_ = size_bytes;
    mapped.guard_ = guard;
    return mapped;
}
