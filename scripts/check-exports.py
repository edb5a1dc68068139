#!/usr/bin/env python3
"""Fails when two of the suite's libraries define one exported symbol.

Two shared libraries exporting one mangled name interpose: the program's
loader binds every use to the first one loaded, so one library's code runs
with the other's functions and vtables. Each earlier library generation
therefore puts its names in a namespace of its own and shares, rather than
compiles again, what it has unchanged.

  check-exports.py <library.so>...

Counted are the strong definitions (code, data, read-only data, zeroed data);
weak and unique definitions (inline functions, template instances, type
information that every user of a class may emit) bind to one copy by design.
"""

import subprocess
import sys

STRONG = set("TDBRi")
LINKER_NAMES = {"_init", "_fini", "_edata", "_end", "__bss_start"}


def exported(path):
    out = subprocess.run(["nm", "-D", "--defined-only", path], check=True, capture_output=True, text=True).stdout
    for line in out.splitlines():
        parts = line.split()
        if len(parts) == 3 and parts[1] in STRONG and parts[2] not in LINKER_NAMES:
            yield parts[2]


def main():
    owners = {}
    for path in sys.argv[1:]:
        for name in exported(path):
            owners.setdefault(name, []).append(path)
    clashes = {name: paths for name, paths in owners.items() if len(paths) > 1}
    for name in sorted(clashes):
        demangled = subprocess.run(["c++filt", name], capture_output=True, text=True).stdout.strip()
        print(f"{demangled} ({name}) is defined by " + ", ".join(clashes[name]))
    print(f"{len(sys.argv) - 1} libraries, {len(owners)} exported symbols, {len(clashes)} defined twice")
    return 1 if clashes else 0


if __name__ == "__main__":
    sys.exit(main())
