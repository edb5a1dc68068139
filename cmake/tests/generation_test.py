#!/usr/bin/env python3
"""Tests of the writer of the earlier generations (cmake/generation.py).

  generation_test.py --cxx <compiler> [--generations <build>/generations]

Each case writes small current files and a manifest into a scratch folder,
runs the writer as the build does and compares what it wrote, or compiles
what it wrote and checks that the compiler, the debugger's line table and a
sanitizer report name the current file and line. With --generations, every
file the build's generations write is checked line by line against the
current file its #line directives name.
"""

import argparse
import importlib.util
import os
import re
import shutil
import subprocess
import sys
import tempfile
import textwrap
import unittest

TOP = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
WRITER = os.path.join(TOP, "cmake", "generation.py")
DIFF_SCRIPT = os.path.join(TOP, "scripts", "generation-diff.sh")
OPTIONS = argparse.Namespace(cxx="c++", generations=None)


def text(s):
    return textwrap.dedent(s).lstrip("\n")


class Scratch:
    """A scratch tree: current files under cur/, a generation Old written
    into gen/ (headers of include/lib/ into gen/include/old/, the rest into
    gen/src/)."""

    def __init__(self, folder, namespace="old", settings=(), shared=()):
        self.folder = folder
        self.namespace = namespace
        self.settings = list(settings)
        self.shared = list(shared)
        self.jobs = []

    def current(self, name):
        return os.path.join(self.folder, "cur", name)

    def written(self, name):
        base = os.path.basename(name)
        if name.startswith("include/"):
            return os.path.join(self.folder, "gen", "include", "old", base)
        return os.path.join(self.folder, "gen", "src", base)

    def add(self, name, body):
        path = self.current(name)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "w", encoding="utf-8") as f:
            f.write(body)
        if name in self.shared:
            self.jobs.append(f"alias\t{path}\t{self.written(name)}\tlib/{os.path.basename(name)}")
        else:
            self.jobs.append(f"regen\t{path}\t{self.written(name)}")

    def manifest(self):
        lines = ["generation\tOld", f"namespace\t{self.namespace}"] + self.settings + self.jobs
        path = os.path.join(self.folder, "manifest.txt")
        with open(path, "w", encoding="utf-8") as f:
            f.write("\n".join(lines) + "\n")
        return path

    def run(self):
        return subprocess.run([sys.executable, WRITER, self.manifest()], capture_output=True, text=True, timeout=60)

    def read(self, name):
        with open(self.written(name), encoding="utf-8") as f:
            return f.read()


# What the writer makes of small current files: (name, settings, shared,
# current files, expected written files). "{cur:<name>}" in an expected text
# stands for the current file's path.
WRITES = [
    ("the body goes in the namespace, numbered as the current file's", [], [],
     {"src/a.cpp": text("""
        // A.
        #include <lib/a.h>

        int Twice(int v)
        {
            return 2 * v;
        }
        """)},
     {"src/a.cpp": text("""
        // Written by the build from a.cpp: do not edit.
        #line 1 "{cur:src/a.cpp}"
        // A.
        #include <lib/a.h>

        namespace old {

        #line 4 "{cur:src/a.cpp}"
        int Twice(int v)
        {
            return 2 * v;
        }

        } // namespace old
        """)}),
    ("the switch keeps the earlier branches, the lines after them keep their numbers", [], [],
     {"src/s.cpp": text("""
        #include <lib/s.h>
        int a = 1;
        #if SUITE_EARLIER_GENERATION
        int b = 2;
        #else
        int b = 3;
        #endif
        #if !SUITE_EARLIER_GENERATION
        int c = 4;
        #endif
        #ifdef OTHER
        int d = 5;
        #endif
        """)},
     {"src/s.cpp": text("""
        // Written by the build from s.cpp: do not edit.
        #line 1 "{cur:src/s.cpp}"
        #include <lib/s.h>

        namespace old {

        #line 2 "{cur:src/s.cpp}"
        int a = 1;
        #line 4 "{cur:src/s.cpp}"
        int b = 2;
        #line 11 "{cur:src/s.cpp}"
        #ifdef OTHER
        int d = 5;
        #endif

        } // namespace old
        """)}),
    ("another library's declarations and namespaces stay outside, the generation's own inside",
     ["foreign\tother"], [],
     {"include/lib/h.h": text("""
        #pragma once
        #include <lib/lib_export.h>

        class COtherThing;
        class CMine;
        namespace other {
        class CElse;
        }

        class LIB_EXPORT CMine {
            COtherThing* m_p = nullptr;
        };
        """)},
     {"include/lib/h.h": text("""
        // Written by the build from h.h: do not edit.
        #line 1 "{cur:include/lib/h.h}"
        #pragma once
        #include <lib/lib_export.h>

        class COtherThing;
        #line 6 "{cur:include/lib/h.h}"
        namespace other {
        class CElse;
        }

        namespace old {

        #line 5 "{cur:include/lib/h.h}"
        class CMine;
        #line 9 "{cur:include/lib/h.h}"

        class LIB_EXPORT CMine {
            COtherThing* m_p = nullptr;
        };

        } // namespace old
        """)}),
    ("replacements in every line, include prefixes and export macros",
     ["replace\t<lib/lib_export.h>\t<old/old_export.h>", "replace\t<lib/\t<old/", "replace\tLIB_EXPORT\tOLD_EXPORT"], [],
     {"include/lib/r.h": text("""
        #pragma once
        #include <lib/lib_export.h>
        #include <lib/a.h>
        class LIB_EXPORT CR {};
        """)},
     {"include/lib/r.h": text("""
        // Written by the build from r.h: do not edit.
        #line 1 "{cur:include/lib/r.h}"
        #pragma once
        #include <old/old_export.h>
        #include <old/a.h>

        namespace old {

        #line 4 "{cur:include/lib/r.h}"
        class OLD_EXPORT CR {};

        } // namespace old
        """)}),
    ("a rename declared beside a class holds in every file, whole words, two classes swapping names", [], [],
     {"include/lib/base.h": text("""
        #pragma once
        #include <lib/lib_export.h>
        // generation Old renames CBase to CDerived
        // generation Later renames CBase to CNeverUsed
        class CBase {};
        """),
      "include/lib/derived.h": text("""
        #pragma once
        #include <lib/base.h>
        // generation Old renames CDerived to CBase
        class CDerived : public CBase {};
        """),
      "src/user.cpp": text("""
        #include <lib/derived.h>
        CBase* Make() { return new CDerived; } // CBaseline, CDerivedX: other words
        """)},
     {"include/lib/base.h": text("""
        // Written by the build from base.h: do not edit.
        #line 1 "{cur:include/lib/base.h}"
        #pragma once
        #include <lib/lib_export.h>

        namespace old {

        #line 5 "{cur:include/lib/base.h}"
        class CDerived {};

        } // namespace old
        """),
      "include/lib/derived.h": text("""
        // Written by the build from derived.h: do not edit.
        #line 1 "{cur:include/lib/derived.h}"
        #pragma once
        #include <lib/base.h>

        namespace old {

        #line 4 "{cur:include/lib/derived.h}"
        class CBase : public CDerived {};

        } // namespace old
        """),
      "src/user.cpp": text("""
        // Written by the build from user.cpp: do not edit.
        #line 1 "{cur:src/user.cpp}"
        #include <lib/derived.h>

        namespace old {

        #line 2 "{cur:src/user.cpp}"
        CDerived* Make() { return new CBase; } // CBaseline, CDerivedX: other words

        } // namespace old
        """)}),
    ("a generation without a namespace: a shared name's declaration becomes its header's include",
     ["namespace\t", "shared_from\tlib", "shared_into\told"], ["include/lib/shared.h"],
     {"include/lib/shared.h": text("""
        #pragma once
        namespace lib {
        class CShared {};
        }
        """),
      "src/n.cpp": text("""
        #include <lib/n.h>
        namespace lib {
        class CShared;
        int n = 0;
        }
        """)},
     {"include/lib/shared.h": text("""
        // Written by the build: the names of shared.h, shared with the current library.
        #pragma once

        #include <lib/shared.h>

        namespace old {
        using lib::CShared;
        } // namespace old
        """),
      "src/n.cpp": text("""
        // Written by the build from n.cpp: do not edit.
        #line 1 "{cur:src/n.cpp}"
        #include <lib/n.h>
        #include <old/shared.h>
        #line 2 "{cur:src/n.cpp}"
        namespace lib {
        #line 4 "{cur:src/n.cpp}"
        int n = 0;
        }
        """)}),
]

# Files the writer refuses, and the message naming the current file's line.
REFUSALS = [
    ("an include after the first declaration", "int a;\n\n#include <lib/late.h>\n", ":3: an include after"),
    ("extern \"C\" names", "#include <lib/x.h>\nint a;\nextern \"C\" {\nint b;\n}\n", ":3: extern \"C\""),
    ("a class renamed twice", "// generation Old renames CA to CB\n// generation Old renames CA to CC\nint a;\n",
     ":2: CA renamed twice"),
]

# Faults put into a current file that the generation writes, and the line
# (1-based, in the current file) the compiler must report them at. Each
# case's file has a switch, a hoisted declaration and a header of its own
# in front of the fault, so the written lines do not follow the current
# ones there.
FAULT_HEADER = text("""
    #pragma once
    class COutside;
    #if !SUITE_EARLIER_GENERATION
    int CurrentOnly();
    #endif
    int Earlier(int v);
    """)
COMPILE_FAULTS = [
    ("an error after a dropped current branch", "error", text("""
        #include "fault.h"
        class COutside;
        #if !SUITE_EARLIER_GENERATION
        int CurrentOnly() { return 0; }
        #endif
        int Earlier(int v)
        {
            return v + undeclared_name;
        }
        """), 8),
    ("an error the current build never compiles, inside an earlier branch", "error", text("""
        #include "fault.h"
        #if SUITE_EARLIER_GENERATION
        int Earlier(int v)
        {
            return v * also_undeclared;
        }
        #else
        int Earlier(int v) { return v; }
        #endif
        """), 5),
    ("a warning after the current branch of an #else", "warning", text("""
        #include "fault.h"
        #if !SUITE_EARLIER_GENERATION
        int CurrentOnly() { return 0; }
        #else
        int CurrentOnly() { return 1; }
        #endif
        int Earlier(int v)
        {
            int unused = v;
            return v;
        }
        """), 9),
    ("an error in the generation's header", "error", text("""
        #include "fault.h"
        #include "broken.h"
        int Earlier(int v) { return v; }
        """), ("include/lib/broken.h", 4)),
]
BROKEN_HEADER = text("""
    #pragma once
    #if !SUITE_EARLIER_GENERATION
    #endif
    int Broken() { return missing_in_header; }
    """)

DIAGNOSTIC = re.compile(r"^(?P<file>[^:\n]+):(?P<line>\d+):(?:\d+:)? (?P<kind>error|warning):", re.M)

# A function of a written file whose lines, in the debug information and in
# a sanitizer report, are the current file's.
TRACED = text("""
    #include "traced.h"
    class COutside;
    #if !SUITE_EARLIER_GENERATION
    int CurrentOnly() { return 0; }
    #endif

    int Overflow(int index)
    {
        int* values = new int[4];
        values[index] = 1;
        int v = values[0];
        delete[] values;
        return v;
    }
    """)
TRACED_HEADER = "#pragma once\nint Overflow(int index);\n"
TRACED_MAIN = "namespace old {\nint Overflow(int index);\n}\nint main(int argc, char**) { return old::Overflow(argc + 3); }\n"
TRACED_FUNCTION_LINE = 8  # the opening brace: where a breakpoint on the function lands
TRACED_FAULT_LINE = 10


class WriterTest(unittest.TestCase):
    def setUp(self):
        self.folder = tempfile.mkdtemp(prefix="generation-test-")
        self.addCleanup(shutil.rmtree, self.folder, True)

    def scratch(self, **kwargs):
        return Scratch(self.folder, **kwargs)

    def test_writes(self):
        for name, settings, shared, files, expected in WRITES:
            with self.subTest(name):
                shutil.rmtree(self.folder, True)
                s = self.scratch(settings=settings, shared=shared)
                for f, body in files.items():
                    s.add(f, body)
                result = s.run()
                self.assertEqual(result.returncode, 0, result.stderr)
                for f, body in expected.items():
                    want = re.sub(r"\{cur:([^}]+)\}", lambda m: s.current(m.group(1)), body)
                    self.assertEqual(s.read(f), want, f)

    def test_refusals(self):
        for name, body, message in REFUSALS:
            with self.subTest(name):
                shutil.rmtree(self.folder, True)
                s = self.scratch()
                s.add("src/bad.cpp", body)
                result = s.run()
                self.assertNotEqual(result.returncode, 0)
                self.assertIn(s.current("src/bad.cpp") + message, result.stderr)

    def test_an_unchanged_file_is_not_written_again(self):
        s = self.scratch()
        s.add("src/a.cpp", "#include <lib/a.h>\nint a;\n")
        self.assertEqual(s.run().returncode, 0)
        os.utime(s.written("src/a.cpp"), (1, 1))
        self.assertEqual(s.run().returncode, 0)
        self.assertEqual(os.stat(s.written("src/a.cpp")).st_mtime, 1)

    def compile(self, s, source, *flags, output=None):
        command = [OPTIONS.cxx, "-std=c++17", "-Wall", "-I", os.path.join(self.folder, "gen", "include", "old"),
                   *flags, s.written(source)]
        command += ["-o", output] if output else ["-fsyntax-only"]
        return subprocess.run(command, capture_output=True, text=True, timeout=120, cwd=self.folder)

    def test_compile_faults_name_the_current_file_and_line(self):
        for name, kind, body, where in COMPILE_FAULTS:
            with self.subTest(name):
                shutil.rmtree(self.folder, True)
                s = self.scratch()
                s.add("include/lib/fault.h", FAULT_HEADER)
                s.add("include/lib/broken.h", BROKEN_HEADER)
                s.add("src/fault.cpp", body)
                self.assertEqual(s.run().returncode, 0)
                result = self.compile(s, "src/fault.cpp")
                diagnostics = [(m.group("file"), int(m.group("line")), m.group("kind"))
                               for m in DIAGNOSTIC.finditer(result.stderr)]
                self.assertTrue(diagnostics, result.stderr)
                file, line = where if isinstance(where, tuple) else ("src/fault.cpp", where)
                self.assertEqual(diagnostics[0], (s.current(file), line, kind), result.stderr)

    def traced_program(self, *flags):
        s = self.scratch()
        s.add("include/lib/traced.h", TRACED_HEADER)
        s.add("src/traced.cpp", TRACED)
        self.assertEqual(s.run().returncode, 0)
        main = os.path.join(self.folder, "main.cpp")
        with open(main, "w", encoding="utf-8") as f:
            f.write(TRACED_MAIN)
        program = os.path.join(self.folder, "traced")
        result = self.compile(s, "src/traced.cpp", "-g", "-O0", *flags, main, output=program)
        return s, program, result

    def test_the_debugger_breaks_at_the_current_line(self):
        s, program, result = self.traced_program()
        self.assertEqual(result.returncode, 0, result.stderr)
        gdb = shutil.which("gdb")
        symbolizer = shutil.which("llvm-symbolizer")
        if gdb:
            out = subprocess.run([gdb, "-nx", "-batch", "-ex", "info line old::Overflow", program],
                                 capture_output=True, text=True, timeout=60).stdout
            m = re.search(r'Line (\d+) of "([^"]+)"', out)
            self.assertIsNotNone(m, out)
            # (A name under the folder compiled in may be given from there.)
            where = (os.path.join(self.folder, m.group(2)), int(m.group(1)))
            self.assertEqual(where, (s.current("src/traced.cpp"), TRACED_FUNCTION_LINE), out)
        elif symbolizer:
            nm = subprocess.run(["nm", "-C", program], capture_output=True, text=True, timeout=60).stdout
            address = next(line.split()[0] for line in nm.splitlines() if line.endswith("old::Overflow(int)"))
            out = subprocess.run([symbolizer, f"--obj={program}", "0x" + address],
                                 capture_output=True, text=True, timeout=60).stdout
            self.assertIn(f"{s.current('src/traced.cpp')}:{TRACED_FUNCTION_LINE}", out)
        else:
            self.skipTest("neither gdb nor llvm-symbolizer")

    def test_a_sanitizer_report_names_the_current_line(self):
        s, program, result = self.traced_program("-fsanitize=address", "-fno-omit-frame-pointer")
        if result.returncode != 0:
            self.skipTest("no address sanitizer: " + result.stderr[-200:])
        env = dict(os.environ, ASAN_OPTIONS="detect_leaks=0:symbolize=1")
        run = subprocess.run([program], capture_output=True, text=True, timeout=60, env=env)
        self.assertNotEqual(run.returncode, 0)
        self.assertIn("heap-buffer-overflow", run.stderr)
        frame = re.search(r"#0 .* in old::Overflow\(int\) (\S+?):(\d+)(?::\d+)?$", run.stderr, re.M)
        self.assertIsNotNone(frame, run.stderr)
        self.assertEqual((frame.group(1), int(frame.group(2))), (s.current("src/traced.cpp"), TRACED_FAULT_LINE))


def manifests():
    if not OPTIONS.generations or not os.path.isdir(OPTIONS.generations):
        return []
    return sorted(os.path.join(OPTIONS.generations, d, "manifest.txt") for d in os.listdir(OPTIONS.generations)
                  if os.path.exists(os.path.join(OPTIONS.generations, d, "manifest.txt")))


def write_all(manifest):
    """What the writer writes for the manifest, by written file, nothing
    written."""
    spec = importlib.util.spec_from_file_location("generation", WRITER)
    writer = importlib.util.module_from_spec(spec)
    spec.loader.exec_module(writer)
    written = {}
    writer.write_if_changed = written.__setitem__
    argv = sys.argv
    sys.argv = [WRITER, manifest]
    try:
        writer.main()
    finally:
        sys.argv = argv
    return written


def line_base(manifest):
    """The folder the manifest's #line names are relative to."""
    found = jobs(manifest, ("linebase",))
    return found[0][1] if found else os.getcwd()


def jobs(manifest, kinds):
    with open(manifest, encoding="utf-8") as f:
        return [p for p in (line.rstrip("\n").split("\t") for line in f) if p[0] in kinds]


# The lines the writer adds itself, numbered as the lines around them.
ADDED = re.compile(r"^(|namespace \w+ \{|\} // namespace \w+|#include <[\w/.]+>)$")
RENAME = re.compile(r"^\s*//\s*generation\s+(\w+)\s+renames\s+(\w+)\s+to\s+(\w+)\s*$")


def transform(manifest):
    """What the manifest's generation makes of one current line: its
    replacements in order, then the renames its current files declare."""
    generation, replacements, renames = "", [], {}
    for job in jobs(manifest, ("generation", "replace")):
        if job[0] == "generation":
            generation = job[1]
        else:
            replacements.append((job[1], job[2]))
    for job in jobs(manifest, ("regen",)):
        with open(job[1], encoding="utf-8") as f:
            for line in f:
                m = RENAME.match(line)
                if m and m.group(1) == generation:
                    renames[m.group(2)] = m.group(3)
    word = re.compile(r"\b(" + "|".join(map(re.escape, renames)) + r")\b") if renames else None

    def apply(line):
        for old, new in replacements:
            line = line.replace(old, new)
        return word.sub(lambda m: renames[m.group(1)], line) if word else line

    return apply


class BuildGenerationsTest(unittest.TestCase):
    """The generations the build writes, every line of every file."""

    def test_every_written_line_is_the_current_line_its_number_names(self):
        found = manifests()
        if not found:
            self.skipTest("no --generations")
        checked = 0
        for manifest in found:
            apply = transform(manifest)
            written = write_all(manifest)
            for job in jobs(manifest, ("regen",)):
                with open(job[1], encoding="utf-8") as f:
                    current = f.read().split("\n")
                presumed = None
                for line in written[job[2]].split("\n")[1:]:
                    m = re.match(r'#line (\d+) "(.*)"$', line)
                    if m:
                        named = m.group(2)
                        if not os.path.isabs(named):
                            named = os.path.normpath(os.path.join(line_base(manifest), named))
                        self.assertEqual(named, job[1])
                        presumed = int(m.group(1))
                        continue
                    self.assertIsNotNone(presumed, f"{job[2]}: a line before the first #line")
                    if not ADDED.match(line):
                        want = apply(current[presumed - 1]) if presumed <= len(current) else None
                        self.assertEqual(line, want, f"{job[1]}:{presumed}")
                        checked += 1
                    presumed += 1
        self.assertGreater(checked, 10000)

    def test_the_difference_script_shows_one_file(self):
        found = manifests()
        if not found:
            self.skipTest("no --generations")
        manifest = found[0]
        regen = next(j for j in jobs(manifest, ("regen",)) if j[1].endswith(".cpp"))
        build = os.path.dirname(os.path.dirname(os.path.dirname(manifest)))
        result = subprocess.run([DIFF_SCRIPT, regen[1], build], capture_output=True, text=True, timeout=60)
        self.assertEqual(result.returncode, 0, result.stderr)
        self.assertIn(f"--- {regen[1]}", result.stdout)
        self.assertIn("+// Written by the build from", result.stdout)
        self.assertNotIn("#line", result.stdout)


if __name__ == "__main__":
    parser = argparse.ArgumentParser()
    parser.add_argument("--cxx", default="c++")
    parser.add_argument("--generations")
    OPTIONS, rest = parser.parse_known_args()
    unittest.main(argv=[sys.argv[0]] + rest, verbosity=2)
