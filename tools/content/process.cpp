/*
 * Runs one program to its end and turns the outcome into a Status, with the first non-blank line
 * of its error output as the reason. The child finds its input empty, and its error stream goes to
 * a file that is read back only after a failure.
 */
#include "process.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstring>
#include <fstream>

extern char** environ;

namespace pw::content {

namespace {

// A file that can't be opened gives an empty string, as a blank one does, and RunProgram then
// reports the exit status or signal.
std::string FirstLine(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::string line;
    while (std::getline(in, line))
        if (line.find_first_not_of(" \t\r") != std::string::npos) {
            if (!line.empty() && line.back() == '\r') line.pop_back();
            return line;
        }
    return {};
}

}  // namespace

// Calls running at once need different stderrFile paths, because each call truncates its file and
// may read it back.
Status RunProgram(const std::string& name, const std::string& program,
                  const std::vector<std::string>& args, const std::filesystem::path& stderrFile,
                  const std::filesystem::path& stdoutFile) {
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const std::string& arg : args)
        argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    if (stdoutFile.empty())
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    else
        posix_spawn_file_actions_addopen(&actions, 1, stdoutFile.c_str(),
                                         O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, 2, stderrFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0644);
    pid_t pid = 0;
    // The error number is the return value itself; errno isn't used for it.
    const int spawned =
        posix_spawnp(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) return Failure{"", name + " could not be started: " + std::strerror(spawned)};

    int status = 0;
    // A signal can interrupt the wait while the child still runs, so EINTR means wait again.
    while (waitpid(pid, &status, 0) < 0)
        if (errno != EINTR) return Failure{"", name + " could not be waited for"};
    if (WIFEXITED(status) && WEXITSTATUS(status) == 0) return {};

    std::string reason = FirstLine(stderrFile);
    if (reason.empty())
        reason = WIFEXITED(status) ? "exit status " + std::to_string(WEXITSTATUS(status))
                                   : "killed by signal " + std::to_string(WTERMSIG(status));
    return Failure{"", name + " failed: " + reason};
}

}  // namespace pw::content
