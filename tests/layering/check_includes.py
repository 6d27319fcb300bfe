#!/usr/bin/env python3
"""Fails on an #include that points the wrong way through the layers of src/.

Every library exports all of src/ as its include root, so the compiler accepts an include of any folder
from any other; the linker notices an upward edge only once a symbol is used. This reads every
`#include "<folder>/..."` of src/ and checks it against the layers below, naming the file and line.

    check_includes.py <src folder>      check the tree; exit 1 with one line per forbidden edge
    check_includes.py --self-test       plant forbidden edges in a scratch tree and expect them found
"""
import os
import re
import sys
import tempfile

# Lowest first. A unit may include any unit of a lower group, unless ONLY narrows what it may include
# or USED_ONLY_BY narrows who may include it. Nothing includes a unit of its own group but itself.
GROUPS = [
    ["engine"],
    ["ui", "tween", "skeletal", "host", "luabind"],  # the platform layers and the bridge mechanism
    ["render"],
    ["ecs", "settings"],  # the entity framework's core builds and tests without Lua; the application settings
    ["ecs/lua"],  # its bindings
    ["lua", "planner", "services", "sdk"],
    ["games", "combat"],
    ["shell"],
    ["app"],
]
ONLY = {
    "ui": {"engine"},
    "tween": {"engine"},
    "skeletal": {"engine"},
    "host": {"engine"},
    "luabind": {"engine"},
    "render": {"ui", "skeletal", "engine"},
    "ecs": {"engine"},
    "settings": {"engine", "luabind"},
}
USED_ONLY_BY = {"render": {"app"}}
# Folders with a library of their own inside a folder.
SUB_UNITS = {"ecs/lua"}

LEVEL = {unit: level for level, group in enumerate(GROUPS) for unit in group}
INCLUDE = re.compile(r'^\s*#\s*include\s+"([a-z_]+)/([^"]+)"')


def unit_of(path_in_src):
    """The unit a file (or an included header) belongs to: its sub-unit, or its top folder."""
    parts = path_in_src.split("/")
    if len(parts) > 2 and "/".join(parts[:2]) in SUB_UNITS:
        return "/".join(parts[:2])
    return parts[0]


def allowed(source, target):
    if source == target:
        return True
    if target in USED_ONLY_BY and source not in USED_ONLY_BY[target]:
        return False
    if source in ONLY:
        return target in ONLY[source]
    # A unit includes its own sub-units' headers only from above: the core must not lean on them.
    if target.startswith(source + "/"):
        return False
    return LEVEL.get(target, len(GROUPS)) < LEVEL.get(source, -1)


def check(src):
    faults = []
    for folder, _, files in os.walk(src):
        for name in sorted(files):
            if not name.endswith((".h", ".cpp")):
                continue
            path = os.path.join(folder, name)
            rel = os.path.relpath(path, src).replace(os.sep, "/")
            source = unit_of(rel)
            if source not in LEVEL:
                faults.append(f"src/{rel}:1: the folder '{source}' has no place in the layers; add it")
                continue
            with open(path, encoding="utf-8", errors="replace") as f:
                for number, line in enumerate(f, 1):
                    m = INCLUDE.match(line)
                    if not m or not os.path.isdir(os.path.join(src, m.group(1))):
                        continue
                    target = unit_of(m.group(1) + "/" + m.group(2))
                    if not allowed(source, target):
                        faults.append(f"src/{rel}:{number}: {source} may not include {target} "
                                      f"(\"{m.group(1)}/{m.group(2)}\")")
    return faults


def self_test():
    planted = {
        "engine/a.h": '#include "ecs/b.h"\n',            # upward
        "ecs/b.h": '#include "luabind/c.h"\n',           # the core reaching for Lua
        "ecs/d.cpp": '#include "ecs/lua/e.h"\n',         # the core leaning on its bindings
        "ecs/lua/e.h": '#include "ecs/b.h"\n#include "luabind/c.h"\n',  # fine
        "luabind/c.h": '#include "engine/a.h"\n',        # fine
        "services/f.h": '#include "sdk/g.h"\n',          # sideways
        "sdk/g.h": '#include "render/h.h"\n',            # the renderer is the program's alone
        "render/h.h": '#include "ui/i.h"\n',             # fine
        "ui/i.h": '#include "engine/a.h"\n',             # fine
        "app/j.cpp": '#include "render/h.h"\n#include "shell/k.h"\n',  # fine
        "shell/k.h": '#include "app/j.h"\n',             # upward
    }
    with tempfile.TemporaryDirectory() as root:
        for rel, text in planted.items():
            os.makedirs(os.path.dirname(os.path.join(root, rel)), exist_ok=True)
            with open(os.path.join(root, rel), "w") as f:
                f.write(text)
        found = sorted(fault.split(":")[0] for fault in check(root))
    expected = sorted("src/" + p for p in ["engine/a.h", "ecs/b.h", "ecs/d.cpp", "services/f.h", "sdk/g.h",
                                          "shell/k.h"])
    if found != expected:
        print("self-test: expected faults in", expected, "but found", found)
        return 1
    print("self-test: every planted edge found, no fine one flagged")
    return 0


def main():
    if sys.argv[1:] == ["--self-test"]:
        return self_test()
    if len(sys.argv) != 2:
        print(__doc__)
        return 2
    faults = check(sys.argv[1])
    for fault in faults:
        print(fault)
    if faults:
        print(f"{len(faults)} include(s) point the wrong way through the layers (tests/layering/check_includes.py)")
        return 1
    print("layering: every include of src/ points down the layers")
    return 0


if __name__ == "__main__":
    sys.exit(main())
