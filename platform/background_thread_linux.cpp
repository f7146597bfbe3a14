#include "platform/background_thread.h"

#include <pthread.h>

#include <csignal>

std::jthread start_background_thread(std::function<void()> work)
{
    // A new thread takes the signal mask of the thread that starts it.
    sigset_t blocked;
    sigfillset(&blocked);
    for (int fault : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT})
        sigdelset(&blocked, fault);
    sigset_t previous;
    pthread_sigmask(SIG_BLOCK, &blocked, &previous);
    std::jthread thread(std::move(work));
    pthread_sigmask(SIG_SETMASK, &previous, nullptr);
    return thread;
}
