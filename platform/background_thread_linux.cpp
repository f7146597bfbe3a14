#include "platform/background_thread.h"

#include <pthread.h>

#include <csignal>
#include <new>
#include <system_error>

namespace {
// Blocks every signal but those of a fault in the calling thread while it lives, so that a
// thread started meanwhile takes that mask; the mask before comes back on every way out.
class SignalsBlockedForNewThreads {
  public:
    SignalsBlockedForNewThreads()
    {
        sigset_t blocked;
        sigfillset(&blocked);
        for (int fault : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT})
            sigdelset(&blocked, fault);
        pthread_sigmask(SIG_BLOCK, &blocked, &previous_);
    }
    SignalsBlockedForNewThreads(const SignalsBlockedForNewThreads&) = delete;
    SignalsBlockedForNewThreads& operator=(const SignalsBlockedForNewThreads&) = delete;
    ~SignalsBlockedForNewThreads()
    {
        pthread_sigmask(SIG_SETMASK, &previous_, nullptr);
    }

  private:
    sigset_t previous_{};
};
} // namespace

std::jthread start_background_thread(std::function<void()> work)
{
    SignalsBlockedForNewThreads blocked;
    try {
        return std::jthread(std::move(work));
    } catch (const std::system_error&) {
        return {};
    } catch (const std::bad_alloc&) {
        return {};
    }
}
