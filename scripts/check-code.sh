#!/usr/bin/env bash
# The code checks beside the ordinary build, each of which fails on a finding:
#   format    every tracked C++ file laid out as .clang-format says
#             (scripts/check-format.sh);
#   sanitize  the scenario tests built with AddressSanitizer and
#             UndefinedBehaviorSanitizer (build/asan), halting on the first report;
#   clang     the scenario tests built and run with Clang (build/clang);
#   tidy      clang-tidy with the checks in .clang-tidy over build/clang's sources;
#   cppcheck  cppcheck over the same sources, then over the Windows layer
#             (src/platform/win32) as code for 64-bit Windows.
# With no arguments all five run in that order; name some to run only those:
#   scripts/check-code.sh tidy cppcheck
# Only the native test targets are built; the Windows layer is compiled by its
# own build with the same warnings (scripts/build-windows.sh).
set -euo pipefail
cd "$(dirname "$0")/.."

jobs=$(nproc)
steps=("$@")
[ "${#steps[@]}" -gt 0 ] || steps=(format sanitize clang tidy cppcheck)

configure_clang() {
    CXX=clang++ cmake -S . -B build/clang -DCMAKE_BUILD_TYPE=Debug -DKESTRUNE_WARNINGS_AS_ERRORS=ON
}

for step in "${steps[@]}"; do
    case "$step" in
    format)
        echo "== Layout"
        scripts/check-format.sh
        ;;
    sanitize)
        echo "== Scenario tests under AddressSanitizer and UndefinedBehaviorSanitizer"
        cmake -S . -B build/asan -DCMAKE_BUILD_TYPE=Debug -DKESTRUNE_WARNINGS_AS_ERRORS=ON \
            -DKESTRUNE_SANITIZE=ON
        cmake --build build/asan -j"$jobs" --target kestrune_tests
        ASAN_OPTIONS=detect_stack_use_after_return=1:strict_string_checks=1 \
            UBSAN_OPTIONS=print_stacktrace=1 \
            ctest --test-dir build/asan --output-on-failure -j"$jobs"
        ;;
    clang)
        echo "== Scenario tests built with Clang"
        configure_clang
        cmake --build build/clang -j"$jobs" --target kestrune_tests
        ctest --test-dir build/clang --output-on-failure -j"$jobs"
        ;;
    tidy)
        echo "== clang-tidy"
        [ -f build/clang/compile_commands.json ] || configure_clang
        # Only the findings are shown; pipefail still fails the step on any.
        run-clang-tidy -p build/clang -quiet -j"$jobs" "$PWD/(src|tests)/" 2>&1 \
            | { grep -v -E '^[0-9]+ warnings? generated\.$|^clang-tidy-[0-9]+ .* -quiet ' || true; }
        ;;
    cppcheck)
        echo "== cppcheck"
        [ -f build/clang/compile_commands.json ] || configure_clang
        # Style advice kept out as noise for this tree: useStlAlgorithm (a plain loop reads
        # as well here), constParameter and constVariable (forms and controls are handed
        # round by plain reference on purpose: their handles change through the seam).
        common=(--enable=warning,style,performance,portability
            --suppress=useStlAlgorithm --suppress=constParameter --suppress=constVariable
            --inline-suppr --error-exitcode=1 --quiet -j"$jobs")
        mkdir -p build/cppcheck build/cppcheck-win32
        cppcheck --project=build/clang/compile_commands.json --library=googletest "${common[@]}" \
            --cppcheck-build-dir=build/cppcheck
        # The Windows layer is in no native build. cppcheck's own knowledge of
        # the Windows calls stands in for the system headers, which it does
        # not need: a few seconds.
        cppcheck --platform=win64 --library=windows -D_WIN32 -D_WIN64 --std=c++20 --language=c++ \
            -Isrc "${common[@]}" --cppcheck-build-dir=build/cppcheck-win32 src/platform/win32
        ;;
    *)
        echo "check-code: unknown step '$step' (sanitize, clang, tidy, cppcheck)" >&2
        exit 2
        ;;
    esac
done
