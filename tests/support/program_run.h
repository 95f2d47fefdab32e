// Runs a command line through the shell with its output and errors sent to files in
// `dir`, and gives back its exit status and both texts.
#pragma once

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace pw::test {

struct ProgramRun {
    int status = -1;  // the exit status, -1 when it did not exit
    std::string out, err;
};

inline ProgramRun RunProgram(const std::string& command, const std::filesystem::path& dir) {
    const std::string redirected =
        command + " >" + (dir / "out").string() + " 2>" + (dir / "err").string();
    ProgramRun run;
    const int status = std::system(redirected.c_str());
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    auto read = [](const std::filesystem::path& file) {
        std::ifstream in(file);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    run.out = read(dir / "out");
    run.err = read(dir / "err");
    return run;
}

}  // namespace pw::test
