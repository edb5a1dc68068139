#!/usr/bin/env python3
"""House naming rules for our own C++ code.

- A data member of a class (declared with `class`) is named m_xxx; static
  members and constants are free.
- No name we declare is reserved to the implementation (begins with an
  underscore and a capital letter, or holds a double underscore), whether a
  macro, a type, a member or an include guard.

Names that were already there when the check came in are listed in
scripts/check-names.allow, one "path: name" per line, and kept as they are;
every other finding fails the check.

    scripts/check-names.py [--write-allow]    (run from anywhere in the tree)
"""
import os
import re
import subprocess
import sys

TOP = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
ALLOW = os.path.join(TOP, "scripts", "check-names.allow")
# Names the design gives, kept as they stand.
DESIGN_NAMES = {"_E_QvObjType", "_E_DisplayMode", "_S_LElem", "_E_QvPropType", "_E_QvOperation"}

RESERVED = re.compile(r"^(_[A-Z]\w*|\w*__\w*)$")
IDENT = re.compile(r"[A-Za-z_]\w*")
SKIP_WORDS = ("typedef", "using", "friend", "static_assert", "enum", "template",
              "static", "constexpr", "class", "struct", "union", "operator", "namespace",
              "Q_OBJECT", "DECLARE_", "BEGIN_", "END_", "public", "protected", "private")


def strip_code(text):
    """Comments, string and character literals blanked, line breaks kept."""
    out = []
    i, n = 0, len(text)
    while i < n:
        c = text[i]
        if text.startswith("//", i):
            j = text.find("\n", i)
            j = n if j < 0 else j
            i = j
        elif text.startswith("/*", i):
            j = text.find("*/", i + 2)
            j = n if j < 0 else j + 2
            out.append("\n" * text.count("\n", i, j))
            i = j
        elif c == 'R' and text.startswith('R"', i) and (i == 0 or not (text[i - 1].isalnum() or text[i - 1] == '_')):
            k = text.find("(", i)
            delim = ")" + text[i + 2:k] + '"'
            j = text.find(delim, k)
            j = n if j < 0 else j + len(delim)
            out.append('""' + "\n" * text.count("\n", i, j))
            i = j
        elif c in "\"'":
            j = i + 1
            while j < n and text[j] != c:
                j += 2 if text[j] == "\\" else 1
            out.append(c + c)
            i = j + 1
        else:
            out.append(c)
            i += 1
    return "".join(out)


def class_members(code):
    """(class name, member name) for the data members of every class."""
    found = []
    for m in re.finditer(r"\bclass\s+(?:\w+\s+)*?(\w+)\s*(?:final\s*)?(?::[^;{()]*)?\{", code):
        name = m.group(1)
        i = m.end()
        depth, stmt = 1, []
        while i < len(code) and depth:
            c = code[i]
            if c == "{":
                depth += 1
                if depth == 2:
                    stmt.append("{")
            elif c == "}":
                depth -= 1
                if depth == 1:
                    stmt.append("}")
                    # An inline function body ends its statement; a braced
                    # initialiser does not (a ';' follows it).
                    s = "".join(stmt)
                    if "(" in s.split("{", 1)[0] and "=" not in s.split("{", 1)[0]:
                        stmt = []
            elif depth == 1:
                if c == ";":
                    found.extend((name, v) for v in data_member("".join(stmt)))
                    stmt = []
                else:
                    stmt.append(c)
            i += 1
    return found


def data_member(stmt):
    s = re.sub(r"\b(public|protected|private|signals|slots)\s*:", " ", stmt)
    s = re.sub(r"#[^\n]*", " ", s).strip()
    if not s or s.startswith(SKIP_WORDS) or re.search(r"\b(static|constexpr|typedef|using|friend)\b", s):
        return []
    head = re.split(r"[={]", s, 1)[0]
    if "(" in head or "operator" in head:
        return []
    names = []
    for part in split_top(head):
        part = re.sub(r"\[[^\]]*\]", "", part)
        part = re.sub(r":\s*\d+\s*$", "", part)
        ids = IDENT.findall(part)
        if ids:
            names.append(ids[-1])
    return names[:1] + [n for n in names[1:]]


def split_top(s):
    """Splits "int a, b" at commas outside template brackets."""
    parts, depth, cur = [], 0, []
    for c in s:
        if c == "<":
            depth += 1
        elif c == ">":
            depth -= 1
        if c == "," and depth == 0:
            parts.append("".join(cur))
            cur = []
        else:
            cur.append(c)
    parts.append("".join(cur))
    return parts


def reserved_declarations(code):
    names = set()
    for m in re.finditer(r"#\s*(?:define|ifndef)\s+(\w+)", code):
        names.add(m.group(1))
    for m in re.finditer(r"\b(?:class|struct|enum|union|namespace|typedef)\s+(?:class\s+)?(\w+)", code):
        names.add(m.group(1))
    return {n for n in names if RESERVED.match(n) and n not in DESIGN_NAMES}


def findings():
    files = subprocess.run(["git", "ls-files", "*.h", "*.cpp"], cwd=TOP, check=True,
                           capture_output=True, text=True).stdout.split()
    out = set()
    for path in files:
        with open(os.path.join(TOP, path), encoding="utf-8", errors="replace") as f:
            code = strip_code(f.read())
        for cls, member in class_members(code):
            if not member.startswith("m_"):
                out.add(f"{path}: {cls}::{member} (a class data member is named m_xxx)")
        for name in reserved_declarations(code):
            out.add(f"{path}: {name} (a name reserved to the implementation)")
    return out


def main():
    found = findings()
    if "--write-allow" in sys.argv:
        with open(ALLOW, "w") as f:
            f.write("# Names that were there when the naming check came in; see check-names.py.\n")
            f.writelines(line + "\n" for line in sorted(found))
        print(f"{len(found)} names written to {ALLOW}")
        return 0
    allowed = set()
    if os.path.exists(ALLOW):
        with open(ALLOW) as f:
            allowed = {line.strip() for line in f if line.strip() and not line.startswith("#")}
    new = sorted(found - allowed)
    for line in new:
        print(line, file=sys.stderr)
    return 1 if new else 0


if __name__ == "__main__":
    sys.exit(main())
