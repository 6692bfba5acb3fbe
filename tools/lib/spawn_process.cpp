#include "spawn_process.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <spawn.h>
#include <sys/prctl.h>
#include <sys/stat.h>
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

// The value of NAME in an environment of "NAME=value" entries; null when unset.
const char* valueIn(char** envp, const char* name) {
    const size_t length = std::strlen(name);
    for (char** e = envp; *e; ++e)
        if (std::strncmp(*e, name, length) == 0 && (*e)[length] == '=') return *e + length + 1;
    return nullptr;
}

// The signals that stop a program: the child takes them as a program started afresh
// does, whatever this process does with them (it ignores SIGPIPE while it feeds
// ffmpeg, say).
sigset_t stopSignals() {
    sigset_t set;
    sigemptyset(&set);
    for (int signal : {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGPIPE})
        sigaddset(&set, signal);
    return set;
}

// The standard descriptors the child gets, as (source, target) pairs. A source that
// is itself one of 0 to 2 (which a process started with closed standard streams hands
// out) is copied above them first, so that placing one descriptor cannot overwrite
// the source of the next; the copies are closed by the destructor.
class Placements {
  public:
    explicit Placements(const SpawnOptions& options) {
        const int sources[3] = {options.input, options.output, options.errors};
        for (int target = 0; target < 3; ++target) {
            int source = sources[target];
            if (source < 0) continue;
            if (source < 3 && source != target) {
                source = fcntl(source, F_DUPFD_CLOEXEC, 3);
                if (source < 0) {
                    failed = true;
                    continue;
                }
                copies.push_back(source);
            }
            pairs.push_back({source, target});
        }
    }
    ~Placements() {
        for (int fd : copies)
            close(fd);
    }
    Placements(const Placements&) = delete;
    Placements& operator=(const Placements&) = delete;

    struct Pair {
        int source, target;
    };
    std::vector<Pair> pairs;
    bool failed = false;

  private:
    std::vector<int> copies;
};

// In a forked child: makes `fd` the descriptor `target`, open across exec.
void place(int fd, int target) {
    if (fd == target)
        fcntl(fd, F_SETFD, 0);
    else
        dup2(fd, target);
}

// fork and exec, for a child that must have PR_SET_PDEATHSIG, which posix_spawn cannot
// set. Between fork and exec a process with other threads (a GL driver's, say) may
// only make calls that take no locks, so everything is made before the fork. Signals
// are blocked across it: a signal that reached the child before exec would otherwise
// run this process's handler there and be lost (a SIGTERM meant to stop the child,
// say); the child sets the handlers back to the defaults and then takes it.
pid_t forkAndExec(const std::string& program, char* const* args, char** envp,
                  const SpawnOptions& options, const Placements& placements) {
    const char* directory =
        options.workingDirectory.empty() ? nullptr : options.workingDirectory.c_str();
    const pid_t parent = getpid();
    const sigset_t defaults = stopSignals();
    sigset_t all, previous;
    sigfillset(&all);
    pthread_sigmask(SIG_SETMASK, &all, &previous);
    const pid_t pid = fork();
    if (pid != 0) {
        const int forkError = errno;
        pthread_sigmask(SIG_SETMASK, &previous, nullptr);
        errno = forkError;
        return pid;
    }
    for (int signal = 1; signal < NSIG; ++signal) {
        struct sigaction action;
        if (sigaction(signal, nullptr, &action) != 0) continue;
        if (action.sa_handler != SIG_DFL &&
            (action.sa_handler != SIG_IGN || sigismember(&defaults, signal) == 1)) {
            action.sa_handler = SIG_DFL;
            action.sa_flags = 0;
            sigaction(signal, &action, nullptr);
        }
    }
    if (options.ownProcessGroup) setpgid(0, 0);
    if (options.endWithParent) {
        prctl(PR_SET_PDEATHSIG, SIGTERM);
        // The parent may have ended before the request was made.
        if (getppid() != parent) _exit(127);
    }
    for (const Placements::Pair& pair : placements.pairs)
        place(pair.source, pair.target);
    for (int fd : options.inherited)
        fcntl(fd, F_SETFD, 0);
    if (directory && chdir(directory) != 0) _exit(127);
    sigset_t none;
    sigemptyset(&none);
    pthread_sigmask(SIG_SETMASK, &none, nullptr);
    execve(program.c_str(), args, envp);
    _exit(127);
}

pid_t posixSpawn(const std::string& program, char* const* args, char** envp,
                 const SpawnOptions& options, const Placements& placements) {
    posix_spawn_file_actions_t actions;
    posix_spawnattr_t attributes;
    posix_spawn_file_actions_init(&actions);
    posix_spawnattr_init(&attributes);
    short flags = POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF;
    sigset_t none;
    sigemptyset(&none);
    posix_spawnattr_setsigmask(&attributes, &none);
    const sigset_t defaults = stopSignals();
    posix_spawnattr_setsigdefault(&attributes, &defaults);
    if (options.ownProcessGroup) {
        flags |= POSIX_SPAWN_SETPGROUP;
        posix_spawnattr_setpgroup(&attributes, 0);
    }
    posix_spawnattr_setflags(&attributes, flags);
    // A descriptor given to itself loses its close-on-exec flag.
    for (const Placements::Pair& pair : placements.pairs)
        posix_spawn_file_actions_adddup2(&actions, pair.source, pair.target);
    for (int fd : options.inherited)
        posix_spawn_file_actions_adddup2(&actions, fd, fd);
    if (!options.workingDirectory.empty())
        posix_spawn_file_actions_addchdir_np(&actions, options.workingDirectory.c_str());
    pid_t pid = -1;
    const int error = posix_spawn(&pid, program.c_str(), &actions, &attributes, args, envp);
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    if (error != 0) {
        errno = error;
        return -1;
    }
    return pid;
}

} // namespace

std::string findOnPath(const std::string& name, const char* path) {
    if (!path) return "";
    const std::string directories = path;
    for (size_t start = 0; start <= directories.size();) {
        size_t end = directories.find(':', start);
        if (end == std::string::npos) end = directories.size();
        const std::string directory = directories.substr(start, end - start);
        // An empty entry is the working directory.
        const std::string candidate = (directory.empty() ? "." : directory) + "/" + name;
        struct stat info;
        if (stat(candidate.c_str(), &info) == 0 && S_ISREG(info.st_mode) &&
            access(candidate.c_str(), X_OK) == 0)
            return candidate;
        start = end + 1;
    }
    return "";
}

pid_t spawnProcess(const std::vector<std::string>& argv, const SpawnOptions& options) {
    if (argv.empty()) {
        errno = EINVAL;
        return -1;
    }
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
    std::string program = argv[0];
    if (options.searchPath && program.find('/') == std::string::npos) {
        // Looked up on the PATH the child is given, which may differ from ours.
        const char* path = valueIn(envp, "PATH");
        program = findOnPath(program, path ? path : "/bin:/usr/bin");
        if (program.empty()) {
            errno = ENOENT;
            return -1;
        }
    }
    const Placements placements(options);
    if (placements.failed) return -1;
    return options.endWithParent
               ? forkAndExec(program, argPointers.data(), envp, options, placements)
               : posixSpawn(program, argPointers.data(), envp, options, placements);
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
