#pragma once

#include <sys/types.h>
#include <vector>

// The processes whose parent is `parent`, read from /proc.
std::vector<pid_t> childrenOf(pid_t parent);

// Gone, or a zombie waiting for a reaper: either way no longer running.
bool ended(pid_t pid);
