// A program with undefined behaviour on request, for the sanitizer build's own test:
// `ub_probe int` overflows a signed integer, `ub_probe float` casts 1e30 to an int.
// Built everywhere; only the sanitizer build runs it, and expects it to abort rather
// than exit with a status some test could expect (expect_abort.cmake).
#include <cstdio>
#include <cstdlib>
#include <cstring>

int main(int argc, char** argv) {
    if (argc != 3) return 2;
    const double value = std::strtod(argv[2], nullptr);
    int result = 0;
    if (std::strcmp(argv[1], "int") == 0) {
        int big = static_cast<int>(std::strtol(argv[2], nullptr, 10));
        result = big + big;
    } else if (std::strcmp(argv[1], "float") == 0) {
        result = static_cast<int>(value);
    } else {
        return 2;
    }
    std::printf("%d\n", result);
    return 0;
}
