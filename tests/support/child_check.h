#pragma once
// Checks that need a process of their own (a screen set up before the
// application starts, a desktop of its own).
#include <functional>

// Runs check in a child process and expects it to return true. The child ends
// without the exit handlers: its application lives for the whole process and
// is never torn down.
void ExpectPassesInChild(const std::function<bool()>& check);
