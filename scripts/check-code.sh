#!/usr/bin/env bash
# The code checks beside the ordinary GCC build, each of which fails on a finding:
#   format    every tracked C++ file laid out as .clang-format says
#             (scripts/check-format.sh);
#   sanitize  the scenario tests built with Clang and -Werror, under
#             AddressSanitizer and UndefinedBehaviorSanitizer (build/clang),
#             halting on the first report: Clang's warnings and the sanitizers
#             in one build;
#   tidy      clang-tidy with the checks in .clang-tidy over build/clang's
#             sources, and over the Windows layer (src/platform/win32) as
#             MinGW-w64 code for 64-bit Windows, from build/windows's flags
#             (scripts/tidy.py: in parallel, the findings of an unchanged
#             unit kept in ~/.cache/kestrune-tidy);
#   cppcheck  cppcheck over build/clang's sources, then over the Windows layer
#             as code for 64-bit Windows.
# With no arguments all four run in that order; name some to run only those:
#   scripts/check-code.sh tidy cppcheck
# Only the native test targets are built; the Windows layer is compiled by its
# own build with the same warnings (scripts/build-windows.sh). ("clang" names
# the sanitize step too.)
set -euo pipefail
cd "$(dirname "$0")/.."

jobs=$(nproc)
steps=("$@")
[ "${#steps[@]}" -gt 0 ] || steps=(format sanitize tidy cppcheck)

configure_clang() {
    CXX=clang++ scripts/configure.sh build/clang -DCMAKE_BUILD_TYPE=Debug \
        -DKESTRUNE_WARNINGS_AS_ERRORS=ON -DKESTRUNE_SANITIZE=ON
}

for step in "${steps[@]}"; do
    case "$step" in
    format)
        echo "== Layout"
        scripts/check-format.sh
        ;;
    sanitize | clang)
        echo "== Scenario tests built with Clang, under AddressSanitizer and UndefinedBehaviorSanitizer"
        configure_clang
        cmake --build build/clang -j"$jobs" --target kestrune_tests kestrune_x11_tests \
            kestrune_qt_layout_tests kestrune_qt_keys_tests kestrune_x11_desktop_tests \
            kestrune_wayland_tests kestrune
        ASAN_OPTIONS=detect_stack_use_after_return=1:strict_string_checks=1 \
            UBSAN_OPTIONS=print_stacktrace=1 \
            ctest --test-dir build/clang --output-on-failure -j"$jobs"
        ;;
    tidy)
        echo "== clang-tidy"
        [ -f build/clang/compile_commands.json ] || configure_clang
        # The Windows layer's flags: configuring is enough, nothing is built.
        [ -f build/windows/compile_commands.json ] ||
            scripts/configure.sh build/windows -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake \
                -DCMAKE_BUILD_TYPE=Release -DKESTRUNE_WARNINGS_AS_ERRORS=ON >/dev/null
        # One entry per source, not per batch of the tests' unity build.
        scripts/split-unity.py build/clang build/clang/split/compile_commands.json
        scripts/tidy.py --jobs "$jobs" \
            'build/clang/split/compile_commands.json=^(src|tests)/.*\.cpp$' \
            'build/windows=^src/platform/win32/.*\.cpp$'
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
        scripts/split-unity.py build/clang build/clang/split/compile_commands.json
        cppcheck --project=build/clang/split/compile_commands.json --library=googletest "${common[@]}" \
            --cppcheck-build-dir=build/cppcheck
        # The Windows layer is in no native build. cppcheck's own knowledge of
        # the Windows calls stands in for the system headers, which it does
        # not need: a few seconds.
        cppcheck --platform=win64 --library=windows -D_WIN32 -D_WIN64 --std=c++20 --language=c++ \
            -Isrc "${common[@]}" --cppcheck-build-dir=build/cppcheck-win32 src/platform/win32
        ;;
    *)
        echo "check-code: unknown step '$step' (format, sanitize, tidy, cppcheck)" >&2
        exit 2
        ;;
    esac
done
