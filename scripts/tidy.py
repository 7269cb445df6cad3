#!/usr/bin/env python3
"""clang-tidy over the units of one or more builds, in parallel, with cached findings.

    scripts/tidy.py [--jobs N] <build-dir>=<regex> [<build-dir>=<regex>...]

Each argument names a build folder with a compile_commands.json (or such a
file itself, as scripts/split-unity.py writes it) and a regular
expression over its units' paths, relative to the source tree
(build/clang='^(src|tests)/'). A MinGW-w64 build's units (build/windows) are
cross-checked as Windows code: clang-tidy gets --target=x86_64-w64-mingw32 and
the include folders the MinGW-w64 compiler itself searches, with Clang's own
built-in headers in place of GCC's.

A unit's findings are kept in the user's cache
(~/.cache/kestrune-tidy, or $KESTRUNE_TIDY_CACHE), keyed on its preprocessed
text with comments (where NOLINT stands), its flags, .clang-tidy and the
version of clang-tidy; a unit whose key is there is not checked again, and its
findings, if any, are shown and fail the run as before. Paths inside the source
tree are keyed relative to it, so another clone on the same machine shares the
cache.

Prints each finding, then one line per build; exits 1 when any unit has one.
"""
import argparse
import concurrent.futures
import hashlib
import json
import os
import re
import shlex
import subprocess
import sys

ROOT = os.path.realpath(os.path.join(os.path.dirname(__file__), ".."))
PLACEHOLDER = "@KESTRUNE_ROOT@"
MINGW_TARGET = "x86_64-w64-mingw32"
NOISE = re.compile(r"^\d+ warnings? (and \d+ errors? )?generated\.$|^Suppressed \d+ warnings|"
                   r"^Use -header-filter=|^\d+ errors? generated\.$")


def run(cmd, **kwargs):
    return subprocess.run(cmd, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, **kwargs)


def mingw_include_dirs(compiler):
    """The MinGW compiler's own search list, with Clang's built-in headers for GCC's."""
    probe = run([compiler, "-xc++", "-E", "-v", os.devnull], text=True).stdout.splitlines()
    start = probe.index("#include <...> search starts here:") + 1
    dirs = [os.path.normpath(d.strip()) for d in probe[start:probe.index("End of search list.")]]
    gcc_builtin = os.path.normpath(run([compiler, "-print-file-name=include"], text=True).stdout.strip())
    clang_builtin = os.path.join(run(["clang++", "-print-resource-dir"], text=True).stdout.strip(), "include")
    result = []
    for d in dirs:
        if d in (gcc_builtin, gcc_builtin + "-fixed"):
            if clang_builtin not in result:
                result.append(clang_builtin)
        else:
            result.append(d)
    return result


def unit_args(entry, mingw_dirs):
    """The unit's flags for clang, without its output, its source or its compiler."""
    args = entry.get("arguments") or shlex.split(entry["command"])
    compiler, args = args[0], args[1:]
    out = []
    i = 0
    while i < len(args):
        a = args[i]
        if a in ("-o", "-MF", "-MT", "-MQ"):
            i += 2
            continue
        if a in ("-c", "-MD", "-MMD") or a == entry["file"]:
            i += 1
            continue
        if mingw_dirs is not None and a == "-Werror":
            # Clang's warnings on code only GCC builds are not this check's to judge.
            i += 1
            continue
        out.append(a)
        i += 1
    if mingw_dirs is not None:
        out = ["--target=" + MINGW_TARGET, "-nostdinc"] + [x for d in mingw_dirs for x in ("-isystem", d)] + out
    return compiler, out


def normalise(text):
    return text.replace(ROOT, PLACEHOLDER)


def check_unit(unit, tidy_id, cache):
    directory, source, args = unit
    # Keep comments: a NOLINT changes the key.
    pre = run(["clang++", "-E", "-C", "-Wno-everything"] + args + [source], cwd=directory)
    if pre.returncode != 0:
        return source, 1, False, pre.stdout.decode(errors="replace")
    key = hashlib.sha256()
    for part in (tidy_id, normalise(" ".join(args)), normalise(source)):
        key.update(part.encode() + b"\0")
    key.update(normalise(pre.stdout.decode(errors="replace")).encode())
    path = os.path.join(cache, key.hexdigest() + ".json")
    try:
        with open(path) as f:
            hit = json.load(f)
        return source, hit["rc"], True, hit["output"].replace(PLACEHOLDER, ROOT)
    except (OSError, ValueError, KeyError):
        pass
    proc = run(["clang-tidy", "--quiet", source, "--"] + args, cwd=directory)
    output = "\n".join(line for line in proc.stdout.decode(errors="replace").splitlines()
                       if not NOISE.match(line))
    if proc.returncode in (0, 1):  # a finding or none: anything else is not the unit's answer
        os.makedirs(cache, exist_ok=True)
        tmp = path + ".%d" % os.getpid()
        with open(tmp, "w") as f:
            json.dump({"rc": proc.returncode, "output": normalise(output)}, f)
        os.replace(tmp, path)
    return source, proc.returncode, False, output


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--jobs", type=int, default=os.cpu_count() or 1)
    parser.add_argument("builds", nargs="+", metavar="build-dir=regex")
    opts = parser.parse_args()

    # The tool's version and every .clang-tidy of the tree (a folder's own refines the top one).
    tidy_id = hashlib.sha256(run(["clang-tidy", "--version"]).stdout)
    for folder, subfolders, files in sorted(os.walk(ROOT)):
        subfolders[:] = sorted(d for d in subfolders if d not in (".git", "build"))
        if ".clang-tidy" in files:
            with open(os.path.join(folder, ".clang-tidy"), "rb") as f:
                tidy_id.update(os.path.relpath(folder, ROOT).encode() + b"\0" + f.read())
    tidy_id = tidy_id.hexdigest()
    cache = os.environ.get("KESTRUNE_TIDY_CACHE") or os.path.join(
        os.environ.get("XDG_CACHE_HOME") or os.path.expanduser("~/.cache"), "kestrune-tidy")

    groups = []
    for spec in opts.builds:
        build, _, pattern = spec.partition("=")
        db = build if build.endswith(".json") else os.path.join(build, "compile_commands.json")
        with open(db) as f:
            entries = json.load(f)
        wanted = re.compile(pattern)
        units = []
        mingw_dirs = None
        for entry in entries:
            source = os.path.normpath(os.path.join(entry["directory"], entry["file"]))
            relative = os.path.relpath(source, ROOT)
            if relative.startswith("..") or not wanted.search(relative):
                continue
            compiler, args = unit_args(entry, None)
            if MINGW_TARGET in os.path.basename(compiler):
                if mingw_dirs is None:
                    mingw_dirs = mingw_include_dirs(compiler)
                compiler, args = unit_args(entry, mingw_dirs)
            units.append((entry["directory"], source, args))
        if not units:
            print("tidy: no units in %s match %s" % (build, pattern), file=sys.stderr)
            return 2
        groups.append((build, units))

    failed = 0
    with concurrent.futures.ThreadPoolExecutor(max_workers=opts.jobs) as pool:
        # Every build's units in one queue, so that no core waits for a build to finish.
        futures = [(build, units, [pool.submit(check_unit, u, tidy_id, cache) for u in units])
                   for build, units in groups]
        for build, units, results in futures:
            cached = flagged = 0
            for future in results:
                source, rc, hit, output = future.result()
                cached += hit
                if rc != 0:
                    flagged += 1
                    print(output.strip() or "%s: clang-tidy failed (%d)" % (source, rc), flush=True)
            print("tidy: %s: %d units, %d with findings, %d from the cache" % (build, len(units), flagged, cached))
            failed += flagged
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
