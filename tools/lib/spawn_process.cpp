#include "spawn_process.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

// This process's environment with `changes` applied, each "NAME=value" replacing NAME
// and an empty value removing it.
std::vector<std::string> changedEnvironment(const std::vector<std::string>& changes) {
    std::vector<std::string> entries;
    for (char** e = environ; *e; ++e)
        entries.emplace_back(*e);
    for (const std::string& change : changes) {
        const size_t eq = change.find('=');
        const std::string prefix = change.substr(0, eq) + "=";
        for (size_t i = entries.size(); i-- > 0;)
            if (entries[i].compare(0, prefix.size(), prefix) == 0)
                entries.erase(entries.begin() + long(i));
        if (eq != std::string::npos && eq + 1 < change.size()) entries.push_back(change);
    }
    return entries;
}

std::vector<char*> pointersTo(std::vector<std::string>& texts) {
    std::vector<char*> pointers;
    for (std::string& text : texts)
        pointers.push_back(text.data());
    pointers.push_back(nullptr);
    return pointers;
}

// In the child: makes `fd` the descriptor `target`, open across exec.
void place(int fd, int target) {
    if (fd < 0) return;
    if (fd == target)
        fcntl(fd, F_SETFD, 0);
    else
        dup2(fd, target);
}

} // namespace

pid_t spawnProcess(const std::vector<std::string>& argv, const SpawnOptions& options) {
    if (argv.empty()) return -1;
    // Everything the child needs is made here: between fork and exec a process with
    // other threads (a GL driver's, say) may only make calls that take no locks, and
    // allocating memory or changing the environment take them.
    std::vector<std::string> args = argv;
    std::vector<char*> argPointers = pointersTo(args);
    std::vector<std::string> environment;
    std::vector<char*> environmentPointers;
    char** envp = environ;
    if (!options.environment.empty()) {
        environment = changedEnvironment(options.environment);
        environmentPointers = pointersTo(environment);
        envp = environmentPointers.data();
    }
    const char* directory =
        options.workingDirectory.empty() ? nullptr : options.workingDirectory.c_str();
    const pid_t parent = getpid();

    const pid_t pid = fork();
    if (pid != 0) return pid;
    if (options.ownProcessGroup) setpgid(0, 0);
    if (options.endWithParent) {
        prctl(PR_SET_PDEATHSIG, SIGTERM);
        // The parent may have ended before the request was made.
        if (getppid() != parent) _exit(127);
    }
    place(options.input, 0);
    place(options.output, 1);
    place(options.errors, 2);
    for (int fd : options.inherited)
        fcntl(fd, F_SETFD, 0);
    if (directory && chdir(directory) != 0) _exit(127);
    // The program's environment is this copy's from here on, so that a changed PATH is
    // also the one the program is looked up on.
    environ = envp;
    if (options.searchPath)
        execvp(argPointers[0], argPointers.data());
    else
        execv(argPointers[0], argPointers.data());
    _exit(127);
}

bool openPipe(int fds[2]) {
    return pipe2(fds, O_CLOEXEC) == 0;
}

int waitForProcess(pid_t pid) {
    int status = 0;
    while (waitpid(pid, &status, 0) < 0)
        if (errno != EINTR) return -1;
    return status;
}
