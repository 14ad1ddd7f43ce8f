#!/usr/bin/env python3
"""Checks every include line under src/ against the floors in docs/floors.txt.

A file in folder F may include a header of its own layer only from F itself or from a folder F stands
on, directly or through the folders below. Prints each include that runs sideways or up, and each
folder the table does not list; exits 1 when there is any.

usage: check_floors.py [--table FILE] [SOURCE_ROOT]
  SOURCE_ROOT: the tree holding src/ (default: the repository this script is in)
  FILE: the floor table (default: docs/floors.txt of this repository)
"""
import os
import re
import sys

INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"')
# Layers whose folders have floors; every other folder under src/ is a layer of one folder.
LAYERED = ("platform", "framework", "ads", "analytics", "game")


def read_floors(path):
    floors = {}
    with open(path, encoding="utf-8") as table:
        for number, line in enumerate(table, 1):
            line = line.split("#", 1)[0].strip()
            if not line:
                continue
            folder, sep, below = line.partition(":")
            if not sep or not folder.strip():
                sys.exit(f"{path}:{number}: expected 'folder: folders below'")
            floors[folder.strip()] = below.split()
    for folder, below in floors.items():
        for name in below:
            if name not in floors:
                sys.exit(f"{path}: {folder} stands on {name}, which has no line")
    return floors


def reachable(floors):
    """folder -> every folder under it, through the table."""
    closure = {}

    def walk(folder, seen):
        if folder in closure:
            return closure[folder]
        if folder in seen:
            sys.exit(f"floor table: {folder} stands on itself through {' '.join(seen)}")
        under = set()
        for name in floors[folder]:
            under.add(name)
            under |= walk(name, seen + [folder])
        closure[folder] = under
        return under

    for folder in floors:
        walk(folder, [])
    return closure


def folder_of(path_parts, floors):
    """The table's folder for a path inside src/ (a file's or an include's), or None outside the floors."""
    if not path_parts or path_parts[0] not in LAYERED:
        return None
    if len(path_parts) > 2 and "/".join(path_parts[:2]) in floors:
        return "/".join(path_parts[:2])
    if len(path_parts) > 2:
        return "/".join(path_parts[:2])  # a folder the table lacks: reported by the caller
    return path_parts[0]


def main():
    repository = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
    arguments = sys.argv[1:]
    table = os.path.join(repository, "docs", "floors.txt")
    if arguments[:1] == ["--table"] and len(arguments) > 1:
        table = arguments[1]
        arguments = arguments[2:]
    root = arguments[0] if arguments else repository
    floors = read_floors(table)
    under = reachable(floors)
    src = os.path.join(root, "src")
    problems = []
    for directory, _, files in sorted(os.walk(src)):
        for name in sorted(files):
            if not name.endswith((".h", ".cpp")):
                continue
            path = os.path.join(directory, name)
            relative = os.path.relpath(path, src)
            parts = relative.split(os.sep)
            own = folder_of(parts, floors)
            if own is None:
                continue
            if own not in floors:
                problems.append(f"src/{relative}: folder {own} has no line in docs/floors.txt")
                continue
            with open(path, encoding="utf-8", errors="replace") as source:
                for number, line in enumerate(source, 1):
                    match = INCLUDE.match(line)
                    if not match:
                        continue
                    target_parts = match.group(1).split("/")
                    if target_parts[0] != parts[0]:
                        continue  # another layer: the build's include roots decide
                    target = folder_of(target_parts, floors)
                    if target is None or target == own or target in under[own]:
                        continue
                    problems.append(f"src/{relative}:{number}: {own} includes {match.group(1)}, "
                                    f"but {target} is not below it")
    for problem in problems:
        print(problem)
    print(f"floors: {len(problems)} problem(s)")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
