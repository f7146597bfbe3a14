#pragma once
// One run per listing directory: an exclusive flock on a lock file of the working directory,
// held from before anything there is created or deleted to the program's end. The child
// program that the holder starts runs under the same lock: it inherits the locked descriptor,
// named in its environment, and takes the lock through that descriptor, which only works
// while it is the lock file of the child's working directory.

#include "platform/files.h"

#include <optional>
#include <string_view>

// The environment variable that names the inherited descriptor of the lock.
constexpr const char* directory_lock_variable = "PRUNEWAY_LOCK_FD";

// A lock file that is no regular file (a FIFO, a device, a directory) is never locked.
enum class LockOutcome { held, held_by_another_run, not_a_regular_file, failed };

// Owned by a program's run; the lock ends with it.
class DirectoryLock {
  public:
    // Takes the lock on the file of this DOS name, created when it is missing.
    explicit DirectoryLock(std::string_view lock_file_dos_name);
    ~DirectoryLock();
    DirectoryLock(const DirectoryLock&) = delete;
    DirectoryLock& operator=(const DirectoryLock&) = delete;

    LockOutcome outcome() const
    {
        return outcome_;
    }
    // The errno of a failure to open or lock the file.
    int error_number() const
    {
        return error_number_;
    }

  private:
    File file_;
    LockOutcome outcome_ = LockOutcome::failed;
    int error_number_ = 0;
};

// The descriptor of the lock that this program holds, to hand down to its child program.
std::optional<int> held_lock_descriptor();

// How a wait for a shared hold of the lock ended. Without a lock file no run holds the
// directory, and none is waited for.
enum class SharedLockOutcome { held, no_lock_file, timed_out, not_a_regular_file, failed };

// A hold of the lock beside other readers, which a run's exclusive lock keeps out; it ends
// with its file.
struct SharedLock {
    File file;
    SharedLockOutcome outcome = SharedLockOutcome::failed;
    int error_number = 0; // the errno of a failure to open or lock the file
};

// Takes the lock file of this DOS name shared, waiting up to wait_seconds while a run holds it
// exclusively. The file is opened read-only, never created, and checked as the run's lock is.
SharedLock wait_for_shared_lock(std::string_view lock_file_dos_name, double wait_seconds);
