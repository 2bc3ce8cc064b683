#pragma once

// How a process a test waited for ended, as one number: its exit code, or 128 + the signal that
// ended it, as a shell tells it.

#include <sys/wait.h>

// `status` as waitpid gave it.
inline int ExitCodeOf(int status) { return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status); }
