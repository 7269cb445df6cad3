/*
 * Prints one PASS or FAIL line per check and flushes it at once, and counts the failures that
 * FailureCount later reports.
 */
#include "check.h"

#include <cstdio>

namespace e2e {

namespace {
int failures = 0;
}

bool Check(bool passed, const std::string& name, const std::string& detail) {
    if (passed)
        std::printf("PASS %s\n", name.c_str());
    else
        std::printf("FAIL %s%s%s\n", name.c_str(), detail.empty() ? "" : ": ", detail.c_str());
    std::fflush(stdout);
    if (!passed) ++failures;
    return passed;
}

int FailureCount() { return failures; }

}  // namespace e2e
