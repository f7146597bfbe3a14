#pragma once
// A step of a test run by another user than root, so that file permissions hold.

#include <functional>
#include <string>

// Runs the step in a child that is not root (nobody, when the tests run as root); what the step
// returns comes back through a pipe.
std::string as_unprivileged_user(const std::function<std::string()>& step);
