#!/usr/bin/env python3
"""Checks that the project's libraries depend on each other one way, and that
every #include is declared.

Reads the target graph the configure step writes (morvane_targets.txt: one
line per target, NAME|TYPE|SOURCE_DIR|SOURCES|LINKS) and the #include lines of
every target's files, and fails (exit 1) on

  - a cycle among the project's targets;
  - an include of a header owned by a library the including target does not
    link: directly for the libraries under src/ and tools/ (each lists
    exactly what it uses), through its links for every other target;
  - a library under src/ or tools/ linking one of ours it does not use;
  - an include of a private header (NAME_p.hpp) from outside its folder and
    the tests and benchmarks that mirror it;
  - a file under src/ including a plug-in format adapter's header from the
    effect, the framework below it or another format's adapter.

A header is owned by the targets that build the .cpp beside it with the same
name, else by the src/ or tools/ library of its folder or the nearest
folder above; a target may include the headers of folders whose sources it
builds, and a header no library owns counts as part of whoever includes it.
--plant-edge and --plant-include add a link or an include that is not in the
tree, so that a test can show the check fails on them.

  check_dependencies.py GRAPH SOURCE_ROOT [--plant-edge FROM TO]...
                        [--plant-include FILE HEADER]... [--dot OUT]
"""

import argparse
import os
import re
import sys

LIBRARY_TYPES = {"STATIC_LIBRARY", "SHARED_LIBRARY", "OBJECT_LIBRARY", "INTERFACE_LIBRARY"}
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.M)
# Where quoted includes are looked up, after the including file's folder.
INCLUDE_ROOTS = ["src", ".", "tests/support", "tests", "tests/support/host",
                 "tests/support/host/probe"]
# Linked for flags only; not a dependency anyone has to declare.
NEUTRAL = {"morvane_options"}
# The folders of each plug-in format's adapter (relative to the source root).
# Everything else under src/ is format-neutral: it and the other adapters
# include none of them.
ADAPTERS = {"src/bridge": "VST3", "src/plugin": "VST3", "src/module": "VST3",
            "src/clap": "CLAP", "src/lv2": "LV2"}


def read_graph(path):
    targets = {}
    with open(path, encoding="utf-8") as f:
        for line in f:
            line = line.rstrip("\n")
            if not line:
                continue
            name, kind, folder, sources, links = line.split("|")
            targets[name] = {
                "type": kind,
                "dir": os.path.normpath(folder),
                "sources": [os.path.normpath(s) for s in sources.split(";") if s],
                "links": [l for l in links.split(";") if l],
            }
    return targets


def strict(target, root):
    """Libraries under src/ and tools/ list exactly what they use."""
    rel = os.path.relpath(target["dir"], root)
    return target["type"] in LIBRARY_TYPES and (rel.startswith("src/") or rel.startswith("tools/"))


def find_cycle(graph):
    """One cycle as a list of names (first == last), or None."""
    state = {}
    stack = []

    def visit(n):
        state[n] = 1
        stack.append(n)
        for m in graph.get(n, ()):
            if state.get(m) == 1:
                return stack[stack.index(m):] + [m]
            if m not in state:
                found = visit(m)
                if found:
                    return found
        stack.pop()
        state[n] = 2
        return None

    for n in sorted(graph):
        if n not in state:
            found = visit(n)
            if found:
                return found
    return None


def closure(graph, start):
    seen, todo = set(), list(graph.get(start, ()))
    while todo:
        n = todo.pop()
        if n not in seen:
            seen.add(n)
            todo.extend(graph.get(n, ()))
    return seen


class Owners:
    def __init__(self, targets, root):
        self.root = root
        self.by_source = {}
        self.libraries_in = {}
        for name, t in targets.items():
            for s in t["sources"]:
                self.by_source.setdefault(s, set()).add(name)
            if strict(t, root):
                self.libraries_in.setdefault(t["dir"], set()).add(name)

    def of(self, header):
        stem = os.path.splitext(header)[0]
        for ext in (".cpp", ".c"):
            if stem + ext in self.by_source:
                return self.by_source[stem + ext]
        if header in self.by_source:
            return self.by_source[header]
        folder = os.path.dirname(header)
        while folder.startswith(self.root) and folder != self.root:
            if folder in self.libraries_in:
                return self.libraries_in[folder]
            folder = os.path.dirname(folder)
        return set()


def resolve(include, including, root):
    for base in [os.path.dirname(including)] + [os.path.join(root, r) for r in INCLUDE_ROOTS]:
        path = os.path.normpath(os.path.join(base, include))
        if os.path.isfile(path):
            return path
    return None


def files_of(name, targets, owners, root):
    """The target's sources, the headers beside them and, for the libraries
    under src/ and tools/, every header of their folders."""
    t = targets[name]
    files = set(t["sources"])
    for s in list(files):
        stem = os.path.splitext(s)[0]
        if os.path.isfile(stem + ".hpp"):
            files.add(stem + ".hpp")
    if strict(t, root) and os.path.isdir(t["dir"]):
        for base, dirs, names in os.walk(t["dir"]):
            dirs[:] = [d for d in dirs if os.path.join(base, d) not in owners.libraries_in]
            for n in names:
                path = os.path.join(base, n)
                if n.endswith((".hpp", ".inl")) and name in owners.of(path):
                    files.add(path)
    return files


def beside(header, path, root):
    """Whether `path` is in the header's folder or in the tests or benchmarks
    that mirror it."""
    folder = os.path.relpath(os.path.dirname(header), root)
    at = os.path.relpath(os.path.dirname(path), root)
    for tree in ("tests/", "bench/"):
        if at.startswith(tree):
            at = "src/" + at[len(tree):]
    return at == folder


def includes_of(path, planted):
    try:
        with open(path, encoding="utf-8", errors="replace") as f:
            found = INCLUDE.findall(f.read())
    except OSError:
        found = []
    return found + planted.get(path, [])


def adapter_of(path, root):
    rel = os.path.relpath(path, root)
    for folder, fmt in ADAPTERS.items():
        if rel == folder or rel.startswith(folder + os.sep):
            return fmt
    return None


def adapter_problems(root, planted):
    """Includes of an adapter's header from outside that format's folders."""
    problems = []
    src = os.path.join(root, "src")
    files = set(p for p in planted if p.startswith(src + os.sep))
    for base, _, names in os.walk(src):
        files.update(os.path.join(base, n) for n in names
                     if n.endswith((".cpp", ".hpp", ".inl", ".h", ".c")))
    for path in sorted(files):
        mine = adapter_of(path, root)
        for inc in includes_of(path, planted):
            header = resolve(inc, path, root)
            if header is None or not header.startswith(root + os.sep):
                continue
            theirs = adapter_of(header, root)
            if theirs is not None and theirs != mine:
                problems.append("%s includes \"%s\" of the %s adapter (%s): %s" % (
                    os.path.relpath(path, root), inc, theirs,
                    os.path.relpath(os.path.dirname(header), root),
                    "the format-neutral code includes no adapter" if mine is None
                    else "the %s adapter includes no other format's" % mine))
    return problems


def main(argv):
    ap = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    ap.add_argument("graph")
    ap.add_argument("root")
    ap.add_argument("--plant-edge", nargs=2, action="append", default=[], metavar=("FROM", "TO"))
    ap.add_argument("--plant-include", nargs=2, action="append", default=[],
                    metavar=("FILE", "HEADER"))
    ap.add_argument("--dot", help="also write the graph of our libraries in Graphviz form")
    args = ap.parse_args(argv)

    root = os.path.normpath(os.path.abspath(args.root))
    targets = read_graph(args.graph)
    for a, b in args.plant_edge:
        targets[a]["links"].append(b)
    planted = {}
    for f, h in args.plant_include:
        planted.setdefault(os.path.normpath(os.path.join(root, f)), []).append(h)

    ours = {n for n, t in targets.items() if n not in NEUTRAL}
    graph = {n: [l for l in targets[n]["links"] if l in ours] for n in ours}
    problems = []

    cycle = find_cycle(graph)
    if cycle:
        problems.append("cycle: " + " -> ".join(cycle))

    owners = Owners(targets, root)
    for name in sorted(ours):
        t = targets[name]
        if t["type"] == "UTILITY":
            continue
        is_strict = strict(t, root)
        allowed = set(graph[name]) if is_strict else closure(graph, name)
        used = set()
        own_folders = {os.path.dirname(src) for src in t["sources"]}
        todo = sorted(files_of(name, targets, owners, root))
        seen = set(todo)
        while todo:
            path = todo.pop()
            for inc in includes_of(path, planted):
                header = resolve(inc, path, root)
                if header is None or not header.startswith(root + os.sep):
                    continue
                own = owners.of(header) - NEUTRAL
                if not own:
                    # A helper header of no library: part of whoever includes it.
                    if header not in seen:
                        seen.add(header)
                        todo.append(header)
                    continue
                if header.endswith("_p.hpp") and not beside(header, path, root):
                    problems.append("%s: %s includes \"%s\", private to %s" % (
                        name, os.path.relpath(path, root), inc,
                        os.path.relpath(os.path.dirname(header), root)))
                    continue
                if name in own or os.path.dirname(header) in own_folders:
                    continue
                used |= own
                if not own & allowed:
                    problems.append("%s: %s includes \"%s\" of %s, which %s does not %s" % (
                        name, os.path.relpath(path, root), inc, " or ".join(sorted(own)), name,
                        "link" if is_strict else "reach through its links"))
        if is_strict:
            for dep in sorted(set(graph[name]) - used):
                problems.append("%s: links %s but includes nothing of it" % (name, dep))

    problems.extend(adapter_problems(root, planted))

    if args.dot:
        with open(args.dot, "w", encoding="utf-8") as f:
            f.write("digraph libraries {\n  rankdir=BT;\n")
            for n in sorted(ours):
                if strict(targets[n], root):
                    for d in sorted(graph[n]):
                        f.write('  "%s" -> "%s";\n' % (n, d))
            f.write("}\n")

    for p in problems:
        print(p)
    if problems:
        print("dependency check: %d problem(s)" % len(problems))
        return 1
    print("dependency check: %d targets, no cycle, every include declared" % len(ours))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
