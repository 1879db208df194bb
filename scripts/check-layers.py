#!/usr/bin/env python3
"""Fails when a library includes a header of a library it does not link, links
a library of a folder above its own, or the links run in a circle.

Each folder's CMakeLists.txt says which sources make which library and which
libraries each one links; a header belongs to the library that builds its
.cpp (a header alone, to its folder's first library). An include that reaches
outside what a library links runs up the layers. The build refuses such an
include by folder (each target sees only the headers it may), but not one by a
bare name: the compiler finds a neighbour of the including file first, so a
bare name is read here as a header of the file's own folder."""
import pathlib
import re
import sys

root = pathlib.Path(__file__).resolve().parent.parent
skip = {"tests", "bench", "build", "scripts", "docs", "res/skin"}

owner = {}       # source path (relative) -> target
links = {}       # target -> set of targets it links
folder_first = {}
home = {}        # target -> its top folder
# The layers from the bottom up, as the top CMakeLists.txt adds them.
layers = re.search(r"foreach\(folder ([\w ]+)\)", (root / "CMakeLists.txt").read_text()).group(1).split()

for cmake in sorted(root.glob("*/CMakeLists.txt")) + sorted(root.glob("*/*/CMakeLists.txt")):
    folder = cmake.parent.relative_to(root).as_posix()
    if folder.split("/")[0] in skip:
        continue
    text = re.sub(r"#[^\n]*", "", cmake.read_text())
    for name, body in re.findall(r"add_library\(\s*(\w+)\s+STATIC([^)]*)\)", text):
        folder_first.setdefault(folder, name)
        home[name] = folder.split("/")[0]
        for source in body.split():
            owner[f"{folder}/{source}"] = name
    for name, body in re.findall(r"target_link_libraries\(\s*(\w+)([^)]*)\)", text):
        links.setdefault(name, set()).update(re.findall(r"\bvellumo_\w+", body))


def closure(target, seen=None):
    seen = set() if seen is None else seen
    for dep in links.get(target, ()):
        if dep not in seen:
            seen.add(dep)
            closure(dep, seen)
    return seen


def target_of(path):
    stem = path.rsplit(".", 1)[0]
    if f"{stem}.cpp" in owner:
        return owner[f"{stem}.cpp"]
    return folder_first.get(path.rsplit("/", 1)[0])


problems = []
for folder in sorted(folder_first):
    for file in sorted((root / folder).glob("*.[ch]*")):
        if file.suffix not in (".cpp", ".h"):
            continue
        target = target_of(file.relative_to(root).as_posix())
        allowed = closure(target) | {target}
        for number, line in enumerate(file.read_text().splitlines(), 1):
            m = re.match(r'\s*#include\s+"([^"]+)"', line)
            if not m:
                continue
            name = m.group(1)
            if "/" not in name:
                name = f"{folder}/{name}"
                if not (root / name).exists():
                    continue  # a generated header, the version's
            included = target_of(name)
            if included and included not in allowed:
                problems.append(f"{file.relative_to(root)}:{number}: {target} includes {m.group(1)} of {included}, which it does not link")

for target, deps in sorted(links.items()):
    if target not in home:
        continue
    for dep in sorted(deps):
        if dep in home and layers.index(home[dep]) > layers.index(home[target]):
            problems.append(f"{home[target]}/CMakeLists.txt: {target} links {dep} of {home[dep]}/, a layer above")
    if target in closure(target):
        problems.append(f"{home[target]}/CMakeLists.txt: {target} links itself through a circle")

for problem in problems:
    print(problem)
sys.exit(1 if problems else 0)
