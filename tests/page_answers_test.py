#!/usr/bin/env python3
"""Fails when the page's answers differ between the C++ side and the page.

platform/web/page.h names the answers of the page's calls (an enum each:
MoxWaitAnswer, MoxCommitAnswer); web/codes.js names them for the page
(MoxAnswers.wait, MoxAnswers.commit). Each code must be in both, with the
same number, and the page's scripts must say the names, not the numbers.

Usage: page_answers_test.py [ROOT]     check the tree at ROOT (default: ..)
       page_answers_test.py --self-test  show that a changed code fails
"""

import pathlib
import re
import sys

ENUM = re.compile(r"enum\s+Mox(\w+)Answer\s*\{([^}]*)\}", re.S)
ENTRY = re.compile(r"kMox(\w+)\s*=\s*(\d+)")
TABLE = re.compile(r"(\w+):\s*Object\.freeze\(\{([^}]*)\}\)")
FIELD = re.compile(r"(\w+):\s*(\d+)")
# A bare number where a name belongs: a wait woken, an answer returned or
# compared.
BARE = re.compile(r"\b(wake|wakeUp)\(\d|return\s+\d+\s*;|answer\s*[!=]==\s*\d")


def lower_camel(name):
    return name[0].lower() + name[1:]


def header_codes(text):
    codes = {}
    for kind, body in ENUM.findall(text):
        codes[lower_camel(kind)] = {lower_camel(n): int(v) for n, v in ENTRY.findall(body)}
    return codes


def page_codes(text):
    return {kind: {n: int(v) for n, v in FIELD.findall(body)} for kind, body in TABLE.findall(text)}


def problems(header, table, scripts):
    cpp, js = header_codes(header), page_codes(table)
    if not cpp:
        yield "page.h: no answers found"
    for kind in sorted(set(cpp) | set(js)):
        if cpp.get(kind) != js.get(kind):
            yield f"{kind}: page.h has {cpp.get(kind)}, codes.js has {js.get(kind)}"
    for name, text in scripts.items():
        for number, line in enumerate(text.splitlines(), 1):
            if BARE.search(line):
                yield f"{name}:{number}: a bare answer code: {line.strip()}"


def read(root):
    header = (root / "platform/web/page.h").read_text()
    table = (root / "web/codes.js").read_text()
    scripts = {p: (root / p).read_text() for p in ("web/mox.js", "platform/web/page.js")}
    return header, table, scripts


def main(argv):
    if len(argv) > 1 and argv[1] == "--self-test":
        root = pathlib.Path(__file__).resolve().parent.parent
        header, table, scripts = read(root)
        changed = table.replace("storageFull: 1", "storageFull: 4")
        bare = dict(scripts, **{"web/mox.js": scripts["web/mox.js"] + "\n  wake(1);\n"})
        caught = (list(problems(header, changed, scripts)) and list(problems(header, table, bare)))
        print("page_answers: the changed code and the bare number were " +
              ("caught" if caught else "not caught"))
        return 0 if caught else 1
    root = pathlib.Path(argv[1] if len(argv) > 1 else pathlib.Path(__file__).resolve().parent.parent)
    found = list(problems(*read(root)))
    for problem in found:
        print(problem)
    if found:
        return 1
    print("page_answers: page.h and web/codes.js name the same answers")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
