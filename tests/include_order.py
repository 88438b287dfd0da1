#!/usr/bin/env python3
"""Fails on an #include that runs against the layering of the source tree.

The folders form layers, one folder each, and a file may include only from
its own layer or the layers below it in this order (moxtool stands beside
the editors' layers, on tile, formats and platform alone):

    editions -> shell -> transform -> store -> colour -> canvas -> model
    model -> formats -> tile -> platform
    moxtool -> formats -> tile -> platform

The tile layer is the Tile value and its pure operations, which the file
formats read and write and moxtool links too.

Each edition keeps to its own folder, only platform/sdl/ and the two hosts
(platform/desktop/, platform/web/: what platform/host.h declares) include
SDL, and
only platform/ and formats/ include giflib or libpng. tests/, bench/, fuzz/
and tools/ may include anything.

Usage: include_order.py [ROOT]     check the tree at ROOT (default: ..)
       include_order.py --self-test  show that an upward include fails
       include_order.py --levels     print the levels list for the README
       include_order.py --readme FILE  fail when FILE's levels list differs
"""

import pathlib
import re
import shutil
import sys
import tempfile

# The layers from the bottom up; each may include those before it, but
# moxtool, which may include only the three at the bottom.
ORDER = ["platform", "tile", "formats", "model", "canvas", "colour", "store", "transform",
         "shell", "editions"]
BELOW = {layer: set(ORDER[:i]) for i, layer in enumerate(ORDER)}
BELOW["moxtool"] = {"formats", "tile", "platform"}

LEVELS_START = "<!-- levels: from tests/include_order.py --levels -->"
LEVELS_END = "<!-- end of levels -->"

SYSTEM_LIBRARIES = {
    "SDL": ("platform/sdl/", "platform/desktop/", "platform/web/"),
    "gif_lib.h": ("platform/", "formats/"),
    "png.h": ("platform/", "formats/"),
}

INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]')


def layer_of(path):
    top = path.split("/", 1)[0]
    return top if top in BELOW else None


def problems_in(root, rel):
    layer = layer_of(rel)
    if layer is None:
        return
    text = (root / rel).read_text(encoding="utf-8", errors="replace")
    for number, line in enumerate(text.splitlines(), 1):
        match = INCLUDE.match(line)
        if not match:
            continue
        kind, target = match.groups()
        where = f"{rel}:{number}: {kind}{target}{'>' if kind == '<' else kind}"
        if kind == "<":
            for prefix, allowed in SYSTEM_LIBRARIES.items():
                if target.startswith(prefix) and not rel.startswith(allowed):
                    yield f"{where}: only {' and '.join(allowed)} may include {prefix}"
            continue
        target_layer = layer_of(target)
        if target_layer is None:
            continue
        if target_layer != layer and target_layer not in BELOW[layer]:
            yield f"{where}: {layer} may not include from {target_layer}"
        elif layer == "editions" and target.startswith("editions/"):
            if target.split("/")[1] != rel.split("/")[1]:
                yield f"{where}: one edition may not include another"
        elif layer == "platform" and not rel.startswith(
                ("platform/sdl/", "platform/desktop/", "platform/web/", "platform/scripted/")):
            if target.startswith(("platform/sdl/", "platform/scripted/")):
                yield f"{where}: platform's services may not include a backend"


def sources(root):
    for path in sorted(root.rglob("*")):
        rel = path.relative_to(root).as_posix()
        if rel.startswith(("build", ".")) or path.suffix not in (".h", ".cpp"):
            continue
        yield rel


def check(root):
    found = [p for rel in sources(root) for p in problems_in(root, rel)]
    for problem in found:
        print(problem)
    return found


def self_test(root):
    # An include of the shell from model, and one of model from the tile,
    # must each be caught.
    with tempfile.TemporaryDirectory() as scratch:
        copy = pathlib.Path(scratch)
        for folder in BELOW:
            if (root / folder).is_dir():
                shutil.copytree(root / folder, copy / folder)
        upward = {"model/editor.h": "shell/main_loop.h", "tile/tile.h": "model/editor.h"}
        for rel, target in upward.items():
            victim = copy / rel
            victim.write_text(f'#include "{target}"\n' + victim.read_text())
        found = check(copy)
        return sorted(p.split(":", 1)[0] for p in found) == sorted(upward)


def levels():
    """The layers from the bottom up, each with what it may include."""
    lines = []
    for layer, below in BELOW.items():
        folders = f"{layer}/"
        ordered = [b for b in reversed(list(BELOW)) if b in below]
        may = "includes " + ", ".join(ordered) if ordered else "includes no other layer"
        lines.append(f"- {layer} (`{folders}`): {may}")
    return "\n".join(lines) + "\n"


def readme_levels(text):
    start = text.find(LEVELS_START)
    end = text.find(LEVELS_END, start)
    if start < 0 or end < 0:
        return None
    return text[start + len(LEVELS_START):end].strip("\n") + "\n"


def main(argv):
    if len(argv) > 1 and argv[1] == "--levels":
        print(LEVELS_START)
        print(levels(), end="")
        print(LEVELS_END)
        return 0
    if len(argv) > 2 and argv[1] == "--readme":
        shown = readme_levels(pathlib.Path(argv[2]).read_text(encoding="utf-8"))
        if shown == levels():
            print("include_order: the README's levels list is the table's")
            return 0
        print("include_order: the README's levels list differs from the table; it should read:")
        print(levels(), end="")
        return 1
    if len(argv) > 1 and argv[1] == "--self-test":
        root = pathlib.Path(__file__).resolve().parent.parent
        if self_test(root):
            print("include_order: the upward includes were caught")
            return 0
        print("include_order: an upward include was not caught")
        return 1
    root = pathlib.Path(argv[1] if len(argv) > 1 else pathlib.Path(__file__).resolve().parent.parent)
    if check(root):
        return 1
    print("include_order: every include runs downwards")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
