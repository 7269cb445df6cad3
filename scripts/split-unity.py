#!/usr/bin/env python3
"""Writes a build's compile_commands.json with one entry per source file.

    scripts/split-unity.py <build-dir> <out-file>

A unity build (the test programs, see cmake/build-speed.cmake) compiles its
sources in batches; clang-tidy and cppcheck look at each source on its own,
with the batch's flags, as they did before the batches. Sources the build
itself writes (Qt's resource file) are left out: they are not the project's
to check, and exist only once their target is built.
"""
import json
import os
import re
import shlex
import sys

build, out = sys.argv[1], sys.argv[2]
with open(os.path.join(build, "compile_commands.json")) as f:
    entries = json.load(f)

generated = os.path.realpath(build) + os.sep
split = []
for entry in entries:
    unity = entry["file"]
    if os.path.realpath(os.path.join(entry["directory"], unity)).startswith(generated) \
            and not re.search(r"/Unity/unity_\d+_[a-z]+\.[a-z]+$", unity):
        continue
    if not re.search(r"/Unity/unity_\d+_[a-z]+\.[a-z]+$", unity):
        split.append(entry)
        continue
    with open(unity) as f:
        sources = re.findall(r'^#include "(.+)"$', f.read(), re.M)
    args = entry.get("arguments") or shlex.split(entry["command"])
    for source in sources:
        split.append({"directory": entry["directory"], "file": source,
                      "command": shlex.join(source if a == unity else a for a in args)})

os.makedirs(os.path.dirname(out) or ".", exist_ok=True)
with open(out, "w") as f:
    json.dump(split, f, indent=1)
