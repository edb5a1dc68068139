#!/usr/bin/env python3
"""Writes the sources of an earlier library generation from the current ones.

Run by the build (cmake/SuiteGenerations.cmake) with one manifest file, whose
lines are, in any order:

  namespace <ns>            the namespace the generation's names are put in
                            (none: the files keep their own namespaces)
  foreign <ns>              a namespace block of another library's names: a
                            top-level block of it stays outside <ns>
  replace <old> <new>       a text replaced in every file written
  regen <in> <out>          a current file rewritten for the generation: the
                            replacements made, and everything after its
                            includes put in <ns>, but for forward
                            declarations of classes no regenerated file
                            defines and blocks of foreign namespaces
  alias <in> <out> <incl>   a header the generation shares with the current
                            library: <out> includes <incl> and declares the
                            header's top-level names in <ns> (using ::name)
  shared_from <ns>          the namespace of the shared names in the current
                            library (empty: the global one)
  shared_into <ns>          the namespace the aliases declare them in (empty:
                            <ns> of "namespace")

  generation <Name>         the generation's name (add_suite_generation's):
                            the renames its current files declare for it
                            are made (below)

A regenerated file of a library that keeps its own namespaces loses its
forward declarations of shared names: the using-declarations stand for them.

A class the generation has under another name says so beside its
definition, in the current header, by a line of its own:

  // generation <Name> renames <class> to <new name>

and the generation writes the new name for that whole word in every file it
writes, all renames at once (two classes may swap names); the line itself is
not written.

Every line written from a current file keeps that file's name and number:
the written file carries a #line directive wherever its lines stop
following the current file's (a branch of the generation switch left out, a
declaration moved out of the namespace, a line the writer adds), so
compiler diagnostics, the debug information and with it breakpoints and
sanitizer reports name the current file. "generation.py <manifest> --print
<current file>" prints the text written from one file and writes nothing
(scripts/generation-diff.sh).

A file is only written when its text changes, so an unchanged current file
recompiles nothing. A regenerated file that cannot be put in a namespace
(an extern "C" block, an #include after its first declaration) is an error:
its names would be the current library's own.
"""

import os
import re
import sys

FWD_DECL = re.compile(r"^(class|struct|union)\s+([A-Za-z_]\w*)\s*;\s*(//.*)?$")
NS_OPEN = re.compile(r"^namespace\s+([A-Za-z_]\w*)\s*\{\s*(//.*)?$")
CLASS_DEF = re.compile(r"^(?:template\s*<[^>]*>\s*)?(?:class|struct|union)\s+(?:[A-Z0-9_]+_EXPORT\s+)?([A-Za-z_]\w*)\s*(?:final\s*)?[:{]")
TOP_NAME_RULES = [
    re.compile(r"^(?:class|struct|union)\s+(?:[A-Z0-9_]+_EXPORT\s+)?([A-Za-z_]\w*)"),
    re.compile(r"^enum\s+(?:class\s+|struct\s+)?(?:[A-Z0-9_]+_EXPORT\s+)?([A-Za-z_]\w*)"),
    re.compile(r"^using\s+([A-Za-z_]\w*)\s*="),
    re.compile(r"^typedef\b.*?\b([A-Za-z_]\w*)\s*(?:\[[^\]]*\])?\s*;"),
    re.compile(r"^[^(=;]*?\b(operator\s*[^\s(]+|[A-Za-z_]\w*)\s*\("),
    re.compile(r"^[^(=;]*?\b([A-Za-z_]\w*)\s*(?:\[[^\]]*\])?\s*(?:=|;|\{)"),
]
TEMPLATE_CLASS = re.compile(r"^template\s*<[^>]*>\s*(?:class|struct)\s+(?:[A-Z0-9_]+_EXPORT\s+)?([A-Za-z_]\w*)\b(?!\s*;)")
NOT_NAMES = {"const", "constexpr", "inline", "static", "extern", "return", "template", "typename"}


def strip_code(line):
    """The line without comments and string or character literals (for brace counting)."""
    line = re.sub(r'"(?:\\.|[^"\\])*"', '""', line)
    line = re.sub(r"'(?:\\.|[^'\\])*'", "''", line)
    return line.split("//", 1)[0]


def braces(line):
    code = strip_code(line)
    return code.count("{") - code.count("}")


def write_if_changed(path, text):
    if os.path.exists(path):
        with open(path, encoding="utf-8") as f:
            if f.read() == text:
                return
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8") as f:
        f.write(text)


SWITCH = "SUITE_EARLIER_GENERATION"

# A file's text is handled as a list of lines, each (text, number): the
# number of the current file's line it comes from, or None for a line the
# writer adds. The written file carries a #line directive wherever its lines
# stop following the current file's, so that the compiler, the debug
# information and so the debugger and the sanitizers name the current file
# and its line for every line the writer took from it.


def numbered(text):
    return [(line, i + 1) for i, line in enumerate(text.split("\n"))]


def added(*texts):
    return [(t, None) for t in texts]


def texts(lines):
    return [t for t, _ in lines]


def resolve_switch(lines):
    """The lines with the branches of the generation switch decided: what
    "#if SUITE_EARLIER_GENERATION" keeps stays, what "#if !SUITE_..." keeps
    goes; other conditions pass through."""
    out = []
    stack = []  # per open #if: None (not ours) or [keeping]
    for line, no in lines:
        s = line.strip()
        m = re.match(r"#\s*(if|ifdef|ifndef|elif|else|endif)\b\s*(.*)$", s)
        if m:
            kind, cond = m.group(1), m.group(2).split("//")[0].strip()
            if kind in ("if", "ifdef", "ifndef"):
                ours = cond in (SWITCH, "!" + SWITCH, f"defined({SWITCH})", f"!defined({SWITCH})") and kind == "if"
                if ours:
                    stack.append([not cond.startswith("!")])
                    continue
                stack.append(None)
            elif kind == "elif" and stack and stack[-1] is not None:
                raise SystemExit(f"#elif after {SWITCH}: not supported")
            elif kind == "else" and stack and stack[-1] is not None:
                stack[-1][0] = not stack[-1][0]
                continue
            elif kind == "endif" and stack:
                if stack.pop() is not None:
                    continue
        if all(frame is None or frame[0] for frame in stack):
            out.append((line, no))
    return out


def apply_replacements(text, replacements):
    for old, new in replacements:
        text = text.replace(old, new)
    return text


# A class the generation names otherwise is declared in the current file
# that defines it, next to the class, by a line of its own:
#   // generation <Name> renames <class> to <name>
# The generation <Name> then writes <name> for the whole word <class> in
# every file it writes (the renames of all its files made at once, so two
# classes may swap names). The line itself is not written.
RENAME = re.compile(r"^\s*//\s*generation\s+(\w+)\s+renames\s+([A-Za-z_]\w*)\s+to\s+([A-Za-z_]\w*)\s*$")


def declared_renames(paths, generation):
    """The renames the files declare for the generation: {old: new}."""
    renames = {}
    for path in paths:
        with open(path, encoding="utf-8") as f:
            for no, line in enumerate(f, 1):
                m = RENAME.match(line)
                if not m or m.group(1) != generation:
                    continue
                old, new = m.group(2), m.group(3)
                if renames.get(old, new) != new:
                    raise SystemExit(f"{path}:{no}: {old} renamed twice, to {renames[old]} and {new}")
                renames[old] = new
    return renames


def apply_renames(lines, renames):
    """The lines without the rename declarations and with the renames made."""
    out = [(t, n) for t, n in lines if not RENAME.match(t)]
    if not renames:
        return out
    word = re.compile(r"\b(" + "|".join(re.escape(k) for k in sorted(renames, key=len, reverse=True)) + r")\b")
    return [(word.sub(lambda m: renames[m.group(1)], t), n) for t, n in out]


def own_names(headers):
    names = set()
    for header in headers:
        with open(header, encoding="utf-8") as f:
            for line in f:
                m = CLASS_DEF.match(line)
                if m:
                    names.add(m.group(1))
    return names


def drop_shared_declarations(lines, shared):
    """The lines with each forward declaration of a shared name replaced by
    an include of the header that names it (after the file's last include)."""
    out = []
    needed = []
    for line, no in lines:
        m = FWD_DECL.match(line.strip())
        if m and m.group(2) in shared:
            if shared[m.group(2)] not in needed:
                needed.append(shared[m.group(2)])
            continue
        out.append((line, no))
    if needed:
        last = max((i for i, (line, _) in enumerate(out) if line.startswith("#include")), default=None)
        if last is None:
            raise SystemExit("a forward declaration of a shared name in a file without includes")
        present = texts(out)
        out[last + 1:last + 1] = added(*[f"#include <{incl}>" for incl in needed if f"#include <{incl}>" not in present])
    return out


def regen(path, lines, namespace, foreign, owned, shared):
    """The lines with everything after their includes in the namespace."""
    if namespace is None:
        return drop_shared_declarations(lines, shared)
    # The head: comments, preprocessor lines and blank lines up to the last
    # include before the first declaration.
    first_decl = len(lines)
    in_comment = False
    for i, (line, _) in enumerate(lines):
        s = line.strip()
        if in_comment:
            in_comment = "*/" not in s
            continue
        if s.startswith("/*"):
            in_comment = "*/" not in s
            continue
        if not s or s.startswith("//") or s.startswith("#"):
            continue
        first_decl = i
        break
    head_end = 0
    for i in range(first_decl):
        if lines[i][0].startswith("#include") or lines[i][0].startswith("#pragma once"):
            head_end = i + 1
    # An include under a condition: the head ends with the condition.
    cond = 0
    for i in range(head_end):
        if re.match(r"#\s*if", lines[i][0]):
            cond += 1
        elif re.match(r"#\s*endif", lines[i][0]):
            cond -= 1
    while cond > 0 and head_end < first_decl:
        if re.match(r"#\s*if", lines[head_end][0]):
            cond += 1
        elif re.match(r"#\s*endif", lines[head_end][0]):
            cond -= 1
        head_end += 1
    head, body = lines[:head_end], lines[head_end:]
    hoisted, kept = [], []
    depth = 0
    i = 0
    while i < len(body):
        line, no = body[i]
        s = line.strip()
        if depth == 0:
            if s.startswith("#include"):
                raise SystemExit(f"{path}:{no}: an include after the first declaration")
            if s.startswith('extern "C"'):
                raise SystemExit(f"{path}:{no}: extern \"C\" names cannot be put in a namespace")
            m = FWD_DECL.match(s)
            if m and m.group(2) not in owned:
                hoisted.append(body[i])
                i += 1
                continue
            m = NS_OPEN.match(s)
            if s == "XERCES_CPP_NAMESPACE_BEGIN" or (m and m.group(1) in foreign):
                end_mark = "XERCES_CPP_NAMESPACE_END" if s == "XERCES_CPP_NAMESPACE_BEGIN" else None
                block_depth = 0
                while i < len(body):
                    hoisted.append(body[i])
                    if end_mark:
                        done = body[i][0].strip() == end_mark
                    else:
                        block_depth += braces(body[i][0])
                        done = block_depth == 0
                    i += 1
                    if done:
                        break
                continue
        depth += braces(line)
        kept.append(body[i])
        i += 1
    while kept and not kept[-1][0].strip():
        kept.pop()
    while kept and not kept[0][0].strip():
        kept.pop(0)
    out = head + added("") + hoisted + (added("") if hoisted else [])
    out += added(f"namespace {namespace} {{", "") + kept + added("", f"}} // namespace {namespace}", "")
    return out


# The folder the compiler runs in (the manifest's "linebase"): a #line names
# its file relative to it, as the build's own compile commands do, so that a
# written file is the same text in every clone of the tree and the compiler
# cache serves one clone's objects to another. None: absolute names.
LINE_BASE = None


def line_directive(no, path):
    if LINE_BASE is not None:
        path = os.path.relpath(path, LINE_BASE)
    quoted = path.replace("\\", "\\\\").replace('"', '\\"')
    return f'#line {no} "{quoted}"'


def render(first, lines, path):
    """The written text: the line first, then the lines, each line taken from
    the current file numbered as its own by a #line where the numbering the
    compiler keeps would differ. A line the writer adds takes the number
    that follows."""
    out = [first]
    presumed = None  # the number the compiler gives the next line (None: its own)
    for line, no in lines:
        if no is not None and no != presumed:
            if out[-1].endswith("\\"):
                raise SystemExit(f"{path}:{no}: lines left out after a continued line")
            out.append(line_directive(no, path))
            presumed = no
        out.append(line)
        if presumed is not None:
            presumed += 1
    return "\n".join(out)


def written(job, generation, namespace, foreign, owned, shared_names, replacements, renames):
    """The text of the regenerated file of a regen job."""
    src = job[1]
    with open(src, encoding="utf-8") as f:
        lines = numbered(f.read())
    lines = resolve_switch(lines)
    lines = [(apply_replacements(t, replacements), n) for t, n in lines]
    lines = apply_renames(lines, renames)
    lines = regen(src, lines, namespace, foreign, owned, shared_names)
    return render(f"// Written by the build from {os.path.basename(src)}: do not edit.", lines, src)


def top_names(text):
    """Names declared at the top level of a header."""
    names = []
    depth = 0
    extern_c = 0
    for line in text.split("\n"):
        s = line.strip()
        code = strip_code(line)
        # The names of an extern "C" block are top-level names too.
        if depth == 0 and s.startswith('extern "C"') and s.endswith("{"):
            extern_c += 1
            continue
        if depth == 0 and extern_c and s == "}":
            extern_c -= 1
            continue
        # A class template declared on one line.
        m = TEMPLATE_CLASS.match(s)
        if depth == 0 and m and not line.startswith((" ", "\t")):
            if m.group(1) not in names:
                names.append(m.group(1))
            continue
        if depth == 0 and s and not s.startswith(("#", "//", "/*", "*", "}", "{", "template", "public", "private")):
            # An anonymous enumeration's constants are found at the global
            # scope from inside the namespace too.
            anonymous_enum = re.match(r"^enum\s*(class\s*)?(:[^{]*)?\{", s) is not None
            if (not line.startswith((" ", "\t")) and not FWD_DECL.match(s) and not anonymous_enum
                    and not s.startswith(("namespace", "XERCES"))):
                stmt = s
                for rule in TOP_NAME_RULES:
                    m = rule.match(stmt)
                    if m and m.group(1) not in NOT_NAMES:
                        name = re.sub(r"\s+", "", m.group(1))
                        if name not in names:
                            names.append(name)
                        break
                    depth += code.count("{") - code.count("}")
    return names


def main():
    global LINE_BASE
    args = sys.argv[1:]
    # --print <file>: the text written from one current file, on standard
    # output, nothing written (scripts/generation-diff.sh).
    show = None
    if len(args) == 3 and args[1] == "--print":
        show = os.path.abspath(args[2])
    elif len(args) != 1:
        raise SystemExit("usage: generation.py <manifest> [--print <current file>]")
    manifest = args[0]
    generation = ""
    namespace = None
    foreign = set()
    replacements = []
    jobs = []
    shared_from = ""
    shared_into = None
    with open(manifest, encoding="utf-8") as f:
        for raw in f:
            parts = raw.rstrip("\n").split("\t")
            kind = parts[0]
            if kind == "generation":
                generation = parts[1]
            elif kind == "namespace":
                namespace = parts[1] or None
            elif kind == "foreign":
                foreign.add(parts[1])
            elif kind == "shared_from":
                shared_from = parts[1]
            elif kind == "shared_into":
                shared_into = parts[1] or None
            elif kind == "replace":
                replacements.append((parts[1], parts[2]))
            elif kind == "linebase":
                LINE_BASE = parts[1] or None
            elif kind in ("regen", "alias"):
                jobs.append(parts)
    regenerated = [j[1] for j in jobs if j[0] == "regen"]
    renames = declared_renames(regenerated, generation)
    owned = own_names(regenerated)
    # A class the replacements or the renames name otherwise is the
    # generation's own under its new name too.
    owned |= {apply_replacements(n, replacements) for n in owned}
    owned |= {renames.get(n, n) for n in owned}
    into = shared_into or namespace
    shared = {}
    for job in jobs:
        if job[0] == "alias":
            with open(job[1], encoding="utf-8") as f:
                shared[job[1]] = top_names(f.read())
            if not shared[job[1]]:
                raise SystemExit(f"{job[1]}: no top-level names to share")
            if into is None:
                raise SystemExit(f"{job[1]}: shared, but no namespace to name it in")
    # Each shared name and the include of the header that names it.
    shared_names = {}
    for job in jobs:
        if job[0] == "alias":
            incl = os.path.basename(os.path.dirname(job[2])) + "/" + os.path.basename(job[2])
            for n in shared[job[1]]:
                shared_names.setdefault(n, incl)
    for job in jobs:
        kind, src, dst = job[0], job[1], job[2]
        if show is not None and os.path.abspath(src) != show:
            continue
        if kind == "regen":
            out = written(job, generation, namespace, foreign, owned, shared_names, replacements, renames)
        else:
            out = f"// Written by the build: the names of {os.path.basename(src)}, shared with the current library.\n"
            out += f"#pragma once\n\n#include <{job[3]}>\n\nnamespace {into} {{\n"
            out += "".join(f"using {shared_from}::{n};\n" for n in shared[src])
            out += f"}} // namespace {into}\n"
        if show is not None:
            sys.stdout.write(out)
            return
        write_if_changed(dst, out)
    if show is not None:
        raise SystemExit(f"{show}: not a file of this generation")


if __name__ == "__main__":
    main()
