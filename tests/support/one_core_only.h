#pragma once
// Runs kept to one core, for tests that compare them with runs on every core.

#include <sched.h>

// Keeps the calling thread, and the threads and programs it starts, to its first allowed core.
class OneCoreOnly {
  public:
    OneCoreOnly();
    ~OneCoreOnly();
    OneCoreOnly(const OneCoreOnly&) = delete;
    OneCoreOnly& operator=(const OneCoreOnly&) = delete;

  private:
    cpu_set_t allowed_;
};
