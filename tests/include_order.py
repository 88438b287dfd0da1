#!/usr/bin/env python3
"""Fails on an #include that runs against the layering of the source tree.

The folders form layers, and a file may include only from its own layer or
the layers its layer lists below:

    editions -> shell -> canvas, colour, store, transform -> model -> platform
    store, colour (and everything above) -> formats -> platform
    moxtool -> model, formats -> platform

Each edition keeps to its own folder, only platform/sdl/ includes SDL, and
only platform/ and formats/ include giflib or libpng. tests/, bench/, fuzz/
and tools/ may include anything.

Usage: include_order.py [ROOT]     check the tree at ROOT (default: ..)
       include_order.py --self-test  show that an upward include fails
"""

import pathlib
import re
import shutil
import sys
import tempfile

MIDDLE = {"canvas", "colour", "store", "transform"}

# What each layer may include, besides itself.
BELOW = {
    "platform": set(),
    "formats": {"platform"},
    "model": {"platform", "formats"},
    "middle": {"model", "formats", "platform"},
    "shell": {"middle", "model", "formats", "platform"},
    "editions": {"shell", "middle", "model", "formats", "platform"},
    "moxtool": {"model", "formats", "platform"},
}

SYSTEM_LIBRARIES = {
    "SDL": ("platform/sdl/",),
    "gif_lib.h": ("platform/", "formats/"),
    "png.h": ("platform/", "formats/"),
}

INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]')


def layer_of(path):
    top = path.split("/", 1)[0]
    if top in MIDDLE:
        return "middle"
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
        elif layer == "platform" and not rel.startswith(("platform/sdl/", "platform/scripted/")):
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
    # One include of the shell from the bottom layer must be caught.
    with tempfile.TemporaryDirectory() as scratch:
        copy = pathlib.Path(scratch)
        for folder in BELOW.keys() | MIDDLE:
            if (root / folder).is_dir():
                shutil.copytree(root / folder, copy / folder)
        victim = copy / "model" / "editor.h"
        victim.write_text('#include "shell/main_loop.h"\n' + victim.read_text())
        found = check(copy)
        return len(found) == 1 and found[0].startswith("model/editor.h:1:")


def main(argv):
    if len(argv) > 1 and argv[1] == "--self-test":
        root = pathlib.Path(__file__).resolve().parent.parent
        if self_test(root):
            print("include_order: the upward include was caught")
            return 0
        print("include_order: the upward include was not caught")
        return 1
    root = pathlib.Path(argv[1] if len(argv) > 1 else pathlib.Path(__file__).resolve().parent.parent)
    if check(root):
        return 1
    print("include_order: every include runs downwards")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
