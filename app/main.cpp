// pelliwink: reads the command line and runs the app.
#include <iostream>
#include <string>
#include <vector>

#include "build_info.h"
#include "options.h"
#include "run_app.h"

// A string in the parsed variant is an error message and ends the program with 2. Help is tested
// before version, so it wins when both are given; either one returns 0 without starting the app.
int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    auto parsed = pw::ParseOptions(args);
    if (auto* error = std::get_if<std::string>(&parsed)) {
        std::cerr << "pelliwink: " << *error << "\n" << pw::Usage();
        return 2;
    }
    const auto& options = std::get<pw::AppOptions>(parsed);
    if (options.help) {
        std::cout << pw::Usage();
        return 0;
    }
    if (options.version) {
        std::cout << "pelliwink " << PELLIWINK_VERSION << "\n";
        return 0;
    }
    return pw::RunApp(options);
}
