#!/usr/bin/env python3
"""Checks that every source the build compiles only inside a unity batch
compiles on its own.

  check-alone.py <build folder> [--targets-file FILE] [--jobs N] [--cache FILE]

A unity batch includes its files one after the other, so a file may lean
on a header or a name an earlier file of its batch brought in and still
build. The build's compile_commands.json names each batch with its flags;
each file of a batch (of the targets listed in --targets-file, one name a
line; every batched target without it) is run through the batch's compiler
and flags on its own with -fsyntax-only; with the batch's precompiled
header only where that cannot hide a missing include (see check()). The
first file of a batch compiled without a precompiled header needs no run:
nothing comes before it, so the build compiled it as it would alone.

Most of a test file's syntax check went into parsing GoogleTest and Qt
Widgets, which nearly every file reads anyway. With clang, the check
precompiles those of them (--precompile) a file includes whole, and checks
the file with that header, built once for each set of code generation
flags and of the macros the headers read (see Precompiled).

A file that passed is not checked again while its flags, its own text and
the text of every header it included (from the compiler's dependency list)
are the same: the cache (--cache, else $SUITE_ALONE_CACHE, else
alone-check.json in the build folder) keys them by content, with the
source and build folders' paths taken out, so a fresh clone and another
build can share it. Prints one line a failing file
with the compiler's first errors, and a count; exits 1 when a file fails.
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
import tempfile
import threading

TOP = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
UNITY_OBJECT = re.compile(r"CMakeFiles/([^/]+)\.dir/Unity/unity_[^/]*\.o$")
UNITY_MEMBER = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.M)
# Flags that name the batch's output, its dependency file or its
# precompiled header: left out of the file's own run.
DROP_WITH_VALUE = {"-o", "-MF", "-MT", "-MQ"}
DROP = {"-c", "-MD", "-MMD", "-Winvalid-pch"}
# Third-party headers nearly every test file reads, in the order a
# precompiled header of several of them holds them.
PRECOMPILABLE = ["<gtest/gtest.h>", "<QApplication>", "<QWidget>"]
IDENTIFIER = re.compile(rb"[A-Za-z_][A-Za-z0-9_]*")


def batches(build, targets):
    """(flags without the source, their folder, the batch's files) a batch."""
    with open(os.path.join(build, "compile_commands.json"), encoding="utf-8") as f:
        entries = json.load(f)
    for entry in entries:
        args = entry["arguments"] if "arguments" in entry else shlex.split(entry["command"])
        output = args[args.index("-o") + 1] if "-o" in args else ""
        match = UNITY_OBJECT.search(output)
        if not match or (targets is not None and match.group(1) not in targets):
            continue
        batch = os.path.normpath(os.path.join(entry["directory"], entry["file"]))
        with open(batch, encoding="utf-8") as f:
            members = UNITY_MEMBER.findall(f.read())
        flags, pch = own_flags(args, entry["directory"], batch)
        yield flags, pch, entry["directory"], members


def own_flags(args, folder, batch):
    """The batch's flags less its output, dependency file and source; and its
    precompiled header, apart."""
    flags = []
    pch = None
    skip = 0
    for i, arg in enumerate(args):
        if skip:
            skip -= 1
        elif arg == "-Xclang" and args[i + 1 : i + 3] in (["-include-pch", "-Xclang"], ["-include", "-Xclang"]):
            # clang's form: -Xclang -include-pch -Xclang <header>.pch, then
            # -Xclang -include -Xclang <header>.
            skip = 3
            if args[i + 1] == "-include" and i + 3 < len(args) and "cmake_pch" in args[i + 3]:
                pch = os.path.normpath(os.path.join(folder, args[i + 3]))
        elif arg in DROP_WITH_VALUE:
            skip = 1
        elif arg == "-include" and i + 1 < len(args) and "cmake_pch" in args[i + 1]:
            skip = 1
            pch = os.path.normpath(os.path.join(folder, args[i + 1]))
        elif arg in DROP or os.path.normpath(os.path.join(folder, arg)) == batch:
            pass
        else:
            flags.append(arg)
    return flags, pch


class Keys:
    """Content keys of files and runs, with the trees' own paths taken out."""

    def __init__(self, build):
        self.names = {"<build>": build, "<top>": TOP}
        pairs = {(build, "<build>"), (TOP, "<top>"), (os.path.realpath(build), "<build>"), (os.path.realpath(TOP), "<top>")}
        # The longer path first: the build folder may lie in the source tree.
        self.places = sorted(pairs, key=lambda p: -len(p[0]))
        self.files = {}

    def neutral(self, text):
        for place, name in self.places:
            text = text.replace(place, name)
        return text

    def restored(self, text):
        for name, place in self.names.items():
            if text.startswith(name):
                return place + text[len(name) :]
        return text

    def file(self, path):
        if path not in self.files:
            try:
                with open(path, "rb") as f:
                    self.files[path] = hashlib.sha256(f.read()).hexdigest()
            except OSError:
                self.files[path] = "missing"
        return self.files[path]

    def run(self, flags, source, deps):
        h = hashlib.sha256()
        h.update(self.neutral("\0".join(flags)).encode())
        for path in [source] + sorted(set(deps) - {source}):
            h.update(b"\0" + self.neutral(path).encode() + b"=" + self.file(path).encode())
        return h.hexdigest()


def closure(flags, folder, source):
    """Every file the source includes, or the compiler's complaint."""
    run = subprocess.run(flags + ["-M", source], cwd=folder, capture_output=True, text=True, errors="replace")
    if run.returncode != 0:
        return None, run.stderr
    _, _, listed = run.stdout.replace("\\\n", " ").partition(": ")
    return [os.path.normpath(os.path.join(folder, p)) for p in listed.split()], ""


def defines_before_includes(source):
    lines = [line.strip() for line in open(source, encoding="utf-8", errors="replace")]
    last = max((i for i, line in enumerate(lines) if re.match(r"#\s*include\b", line)), default=-1)
    return any(re.match(r"#\s*(define|undef)\b", line) for line in lines[:last])


def split_flags(flags):
    """(the compiler and its code generation and language flags, the macro
    definitions, the include paths) of a run's flags."""
    codegen, macros, paths = [], [], []
    skip = None
    for arg in flags:
        if skip is not None:
            skip.append(arg)
            skip = None
        elif arg in ("-D", "-U"):
            macros.append(arg)
            skip = macros
        elif arg in ("-I", "-isystem", "-iquote", "-idirafter"):
            paths.append(arg)
            skip = paths
        elif arg.startswith(("-D", "-U")):
            macros.append(arg)
        elif arg.startswith(("-I", "-isystem", "-iquote", "-idirafter")):
            paths.append(arg)
        else:
            codegen.append(arg)
    return codegen, macros, paths


def macro_name(definition):
    return re.split(r"[=(]", definition[2:] if len(definition) > 2 else "", maxsplit=1)[0]


class Precompiled:
    """The check's own precompiled headers of the PRECOMPILABLE headers
    (clang only).

    A file is checked with one when it includes each header the precompiled
    one holds, and every file those include, anyway, and defines no macro
    before its includes: the same rule as for a batch's precompiled header.
    The header is built with the file's code generation flags, which clang
    requires the same, and with those of its macros that a file of the
    headers names: a macro none of them names cannot change what they
    declare, and clang takes a header built without it. So one header
    serves every file with the same flags of both kinds. The headers'
    templates are instantiated once in the header (as CMake's precompiled
    headers are), not again in every file: half of what a test file's check
    took with the header."""

    def __init__(self, headers, folder):
        self.headers = headers
        self.folder = folder
        self.lock = threading.Lock()
        self.closures = {}
        self.names = {}
        self.built = {}
        self.count = 0

    def _closure(self, flags, folder, header):
        key = (tuple(flags), header)
        with self.lock:
            if key not in self.closures:
                self.closures[key] = threading.Event(), []
                mine = True
            else:
                mine = False
            done, result = self.closures[key]
        if mine:
            stub = os.path.join(self.folder, f"closure-{threading.get_ident()}.hxx")
            with open(stub, "w", encoding="utf-8") as f:
                f.write(f"#include {header}\n")
            deps, _ = closure(flags, folder, stub)
            result.append(set(deps or []) - {os.path.normpath(stub)} if deps else None)
            done.set()
        done.wait()
        return result[0]

    def _names(self, path):
        with self.lock:
            known = self.names.get(path)
        if known is None:
            try:
                with open(path, "rb") as f:
                    known = set(IDENTIFIER.findall(f.read()))
            except OSError:
                known = set()
            with self.lock:
                self.names[path] = known
        return known

    def choose(self, flags, folder, deps):
        """The headers of a file's precompiled header, and the files they
        include; none when it reads none of them whole."""
        chosen, files = [], set()
        for header in self.headers:
            c = self._closure(flags, folder, header)
            if c and c <= deps:
                chosen.append(header)
                files |= c
        return chosen, files

    def header(self, flags, folder, chosen, files):
        """The precompiled header of these headers for the file's flags
        (built the first time), or None when it does not build."""
        codegen, macros, paths = split_flags(flags)
        named = set()
        for path in files:
            named |= self._names(path)
        read = [m for m in macros if m not in ("-D", "-U") and macro_name(m).encode() in named]
        key = (tuple(codegen), tuple(read), tuple(chosen))
        with self.lock:
            if key not in self.built:
                self.built[key] = threading.Event(), []
                mine = True
                self.count += 1
                n = self.count
            else:
                mine = False
            done, result = self.built[key]
        if mine:
            text = os.path.join(self.folder, f"precompiled-{n}.hxx")
            with open(text, "w", encoding="utf-8") as f:
                f.write("".join(f"#include {h}\n" for h in chosen))
            run = subprocess.run(
                codegen + read + paths + ["-fpch-instantiate-templates", "-x", "c++-header", text, "-o", text + ".pch"],
                cwd=folder,
                capture_output=True,
                text=True,
                errors="replace",
            )
            result.append(text if run.returncode == 0 else None)
            done.set()
        done.wait()
        return result[0]


def check(flags, pch, pch_closure, folder, source, own=None):
    """(True, the files it includes) or (False, the compiler's errors), and
    the precompiled header it was checked with: "own" (one of the check's,
    own given), "batch" or None.

    The batch's precompiled header is kept where the file includes every
    header it holds anyway and defines no macro before its includes: then
    reading them first changes nothing the file sees (the compiler reads
    the header itself where the precompiled one does not fit), and the
    file is checked in a third of the time. The check's own precompiled
    header, by the same rule, comes before the batch's."""
    deps, errors = closure(flags, folder, source)
    if deps is None:
        return False, errors, None
    run_flags = list(flags)
    plain = not defines_before_includes(source)
    used = None
    if own and plain:
        chosen, files = own.choose(flags, folder, set(deps))
        text = own.header(flags, folder, chosen, files) if chosen else None
        if text:
            run_flags += ["-Xclang", "-include-pch", "-Xclang", text + ".pch", "-Xclang", "-include", "-Xclang", text]
            used = "own"
    if not used and pch and pch_closure and pch_closure <= set(deps) and plain:
        run_flags += ["-include", pch]
        used = "batch"
    run = subprocess.run(
        run_flags + ["-fsyntax-only", source],
        cwd=folder,
        stdout=subprocess.PIPE,
        stderr=subprocess.STDOUT,
        text=True,
        errors="replace",
    )
    if run.returncode != 0:
        return False, run.stdout, used
    return True, deps, used


def save(path, passed, kept):
    """Writes the files that passed now, beside those of the cache this run
    did not look at (another build's flags, another checkout's files)."""
    folder = os.path.dirname(path)
    if folder:
        os.makedirs(folder, exist_ok=True)
    written = f"{path}.{os.getpid()}"
    with open(written, "w", encoding="utf-8") as f:
        json.dump({**kept, **passed}, f, indent=0, sort_keys=True)
    os.replace(written, path)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("build")
    parser.add_argument("--targets-file")
    # As many compilers as the cores this process may run on (a run pinned to
    # two cores with taskset must not start one for every core of the machine).
    parser.add_argument("--jobs", type=int, default=len(os.sched_getaffinity(0)) or 2)
    parser.add_argument("--cache")
    parser.add_argument(
        "--precompile",
        nargs="*",
        default=PRECOMPILABLE,
        help="headers the check may precompile for the files that read them (clang); none to precompile nothing",
    )
    options = parser.parse_args()
    build = os.path.abspath(options.build)
    targets = None
    if options.targets_file:
        with open(options.targets_file, encoding="utf-8") as f:
            targets = {line.strip() for line in f if line.strip()}
    cache_path = options.cache or os.environ.get("SUITE_ALONE_CACHE") or os.path.join(build, "alone-check.json")
    try:
        with open(cache_path, encoding="utf-8") as f:
            cache = json.load(f)
    except (OSError, ValueError):
        cache = {}

    keys = Keys(build)
    todo = {}
    passed = {}
    pch_closures = {}
    first = 0
    for flags, pch, folder, members in batches(build, targets):
        if pch and pch not in pch_closures:
            deps, _ = closure(flags, folder, pch)
            pch_closures[pch] = set(deps or []) - {pch}
        for n, source in enumerate(members):
            source = os.path.normpath(os.path.join(folder, source))
            # A source that several targets compile is checked with each
            # one's flags.
            name = keys.neutral(source) + " " + hashlib.sha256(keys.neutral("\0".join(flags)).encode()).hexdigest()[:12]
            if n == 0 and not pch:
                # A batch's first file, without a precompiled header, sees
                # nothing before it: the build compiles it as it would alone.
                first += 1
                continue
            known = cache.get(name)
            if known and keys.run(flags, source, [keys.restored(d) for d in known["deps"]]) == known["key"]:
                passed[name] = known
            else:
                todo[name] = (flags, pch, folder, source)
    unchanged = len(passed)
    kept = {name: entry for name, entry in cache.items() if name not in passed and name not in todo}

    failures = []
    with_pch = {"batch": 0, "own": 0, None: 0}
    scratch = tempfile.TemporaryDirectory(prefix="alone-check-")
    own = Precompiled(options.precompile, scratch.name) if options.precompile else None
    with concurrent.futures.ThreadPoolExecutor(max(1, options.jobs)) as pool:
        runs = {}
        for name, (flags, pch, folder, source) in sorted(todo.items()):
            clang = own if own and "clang" in os.path.basename(flags[0]) else None
            runs[pool.submit(check, flags, pch, pch_closures.get(pch), folder, source, clang)] = name
        for done in concurrent.futures.as_completed(runs):
            name = runs[done]
            flags, _, _, source = todo[name]
            ok, result, used = done.result()
            with_pch[used] += 1
            if ok:
                passed[name] = {"key": keys.run(flags, source, result), "deps": [keys.neutral(d) for d in result]}
                # Kept as it goes, so a run cut short keeps what it checked.
                if len(passed) % 50 == 0:
                    save(cache_path, passed, kept)
            else:
                failures.append((keys.neutral(source), result))

    save(cache_path, passed, kept)
    scratch.cleanup()

    for name, output in sorted(failures):
        print(f"{name}: does not compile on its own")
        for line in [line for line in output.splitlines() if "error" in line][:3]:
            print(f"    {line}")
    print(
        f"{first + unchanged + len(todo)} files of unity batches: {first} first in their batch, "
        f"{len(todo)} compiled on their own now, "
        f"{unchanged} unchanged since they last did, {len(failures)} failed "
        f"({with_pch['batch']} of those compiled with the batch's precompiled header, "
        f"{with_pch['own']} with one of the check's own, {own.count if own else 0} built)"
    )
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
