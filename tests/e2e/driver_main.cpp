// The end-to-end driver: one phase of the walk through the running program
// per invocation. Prints a PASS or FAIL line per check; exits non-zero when
// any check failed.
#include <cstdio>
#include <string>
#include <vector>

#include "check.h"
#include "phases.h"

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: kestrune-driver <phase> [arguments]\n");
        return 2;
    }
    const std::vector<std::string> arguments(argv + 2, argv + argc);
    if (!e2e::RunPhase(argv[1], arguments)) {
        std::fprintf(stderr, "kestrune-driver: no phase %s\n", argv[1]);
        return 2;
    }
    return e2e::FailureCount() == 0 ? 0 : 1;
}
