#include "platform/directory_lock.h"

#include "platform/inherited_descriptor.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <string>
#include <thread>

namespace {

// The descriptor of the lock held now, or -1.
int held_descriptor = -1;

bool same_file(int descriptor, const std::string& name)
{
    struct stat held {};
    struct stat named {};
    return fstat(descriptor, &held) == 0 && lstat(name.c_str(), &named) == 0 &&
           S_ISREG(held.st_mode) && held.st_dev == named.st_dev && held.st_ino == named.st_ino;
}

// The descriptor handed down by the parent program, when it is this lock file: a variable
// alone that names some other descriptor does not count.
std::optional<int> inherited_lock_file(const std::string& name)
{
    std::optional<int> descriptor = inherited_descriptor(directory_lock_variable);
    if (!descriptor || !same_file(*descriptor, name))
        return std::nullopt;
    return descriptor;
}

// Left open across the start of a child program, which may inherit the lock. Opened without
// blocking, so that a FIFO put in its place never stalls the run.
int open_lock_file(const std::string& name)
{
    return open(name.c_str(), O_RDONLY | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY, 0666);
}

bool is_regular_file(int descriptor)
{
    struct stat status {};
    return fstat(descriptor, &status) == 0 && S_ISREG(status.st_mode);
}

// How often a shared lock is tried again while a run holds the directory.
constexpr std::chrono::milliseconds shared_lock_retry{20};

// The lock file as it stands, never created: a FIFO put in its place does not stall the wait.
int open_existing_lock_file(const std::string& name)
{
    return open(name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
}

// Tries the shared lock until it is taken, fails, or the deadline has passed.
void take_shared_until(SharedLock& lock, std::chrono::steady_clock::time_point deadline)
{
    for (;;) {
        if (flock(lock.file.descriptor(), LOCK_SH | LOCK_NB) == 0) {
            lock.outcome = SharedLockOutcome::held;
            return;
        }
        if (errno != EWOULDBLOCK && errno != EINTR) {
            lock.error_number = errno;
            return;
        }
        if (std::chrono::steady_clock::now() >= deadline) {
            lock.outcome = SharedLockOutcome::timed_out;
            return;
        }
        std::this_thread::sleep_for(shared_lock_retry);
    }
}

} // namespace

DirectoryLock::DirectoryLock(std::string_view lock_file_dos_name)
{
    std::string name =
        find_plain_file(lock_file_dos_name).value_or(std::string(lock_file_dos_name));
    int descriptor = inherited_lock_file(name).value_or(-1);
    if (descriptor < 0)
        descriptor = open_lock_file(name);
    if (descriptor < 0) {
        error_number_ = errno;
        return;
    }
    file_ = File(descriptor);
    if (!is_regular_file(descriptor)) {
        outcome_ = LockOutcome::not_a_regular_file;
        return;
    }
    // Through an inherited descriptor this takes over the parent's lock, which it shares.
    if (flock(descriptor, LOCK_EX | LOCK_NB) != 0) {
        error_number_ = errno;
        outcome_ = errno == EWOULDBLOCK ? LockOutcome::held_by_another_run : LockOutcome::failed;
        return;
    }
    outcome_ = LockOutcome::held;
    held_descriptor = descriptor;
}

DirectoryLock::~DirectoryLock()
{
    if (outcome_ == LockOutcome::held && held_descriptor == file_.descriptor())
        held_descriptor = -1;
}

std::optional<int> held_lock_descriptor()
{
    if (held_descriptor < 0)
        return std::nullopt;
    return held_descriptor;
}

SharedLock wait_for_shared_lock(std::string_view lock_file_dos_name, double wait_seconds)
{
    auto deadline = std::chrono::steady_clock::now() +
                    std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                        std::chrono::duration<double>(wait_seconds));
    SharedLock lock;
    std::string name =
        find_plain_file(lock_file_dos_name).value_or(std::string(lock_file_dos_name));
    lock.file = File(open_existing_lock_file(name));
    if (!lock.file.is_open()) {
        lock.error_number = errno;
        if (errno == ENOENT)
            lock.outcome = SharedLockOutcome::no_lock_file;
        return lock;
    }
    if (!is_regular_file(lock.file.descriptor())) {
        lock.outcome = SharedLockOutcome::not_a_regular_file;
        return lock;
    }
    take_shared_until(lock, deadline);
    return lock;
}
