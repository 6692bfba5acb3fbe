#include "support/process_list.h"

#include "support/directory_names.h"

#include <fstream>
#include <sstream>
#include <string>

namespace {

// The fields of /proc/PID/stat after the command's name, which may hold spaces and is
// therefore counted past from its closing ')'; empty when there is no such process.
std::string statAfterName(pid_t pid) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    if (!std::getline(stat, line)) return "";
    return line.substr(line.rfind(')') + 1);
}

} // namespace

std::vector<pid_t> childrenOf(pid_t parent) {
    std::vector<pid_t> children;
    for (const std::string& name : namesIn("/proc")) {
        if (name.find_first_not_of("0123456789") != std::string::npos) continue;
        std::istringstream rest(statAfterName(std::stoi(name)));
        std::string state;
        pid_t ppid = 0;
        rest >> state >> ppid;
        if (ppid == parent) children.push_back(std::stoi(name));
    }
    return children;
}

bool ended(pid_t pid) {
    std::istringstream rest(statAfterName(pid));
    std::string state;
    rest >> state;
    return state.empty() || state == "Z" || state == "X";
}
