#!/usr/bin/env python3
"""Checks the direction of dependencies between the project's folders.

Every quoted or angle-bracket #include of a library source file is resolved
the way the build resolves it (the including file's folder, then its own
library's folders, then every public include/ folder, then other libraries'
source folders), and the folder that owns the resolved header must be one the
including library may depend on. A header that lies outside an include/
folder is private to its library. Tests, benchmarks and fuzz targets may
include anything and are not checked; the tool may include any library's
headers, and no library may include the tool's.

  check_includes.py [ROOT]      check the tree at ROOT (default: the repo)
  check_includes.py --self-test check the checker on small trees of its own
Exits 1 and prints one line per broken rule.
"""
import os
import re
import sys
import tempfile

# Owner of a path: the longest matching folder prefix.
OWNERS = {
    "compat/win32": "winapi",
    "compat/kakadu": "kakadu",
    "compat": "compat",
    "common": "common",
    "wavelet/encoder": "encoder",
    "wavelet": "ondrel",
    "strata": "zephane",
    "delta": "quillet",
    "imaging": "vidora",
    "display": "display",
    "decoder/buffers": "buffers",
    "decoder/include/panvex/buffers": "buffers",
    "decoder": "panvex",
    "vfw": "corvane",
    "tools": "tool",
}

# What each owner may include besides itself. Everything may use the
# platform layer; compat/ uses nothing of the product; the engine is a leaf;
# imaging knows no screen and no decoder; no library includes the tool.
PLATFORM = {"winapi"}
ALLOWED = {
    "winapi": set(),
    "kakadu": PLATFORM,
    "compat": PLATFORM,
    "common": PLATFORM,
    "ondrel": PLATFORM | {"common"},
    "encoder": PLATFORM | {"common", "ondrel"},
    "zephane": PLATFORM | {"common", "ondrel"},
    "quillet": PLATFORM | {"common", "ondrel"},
    # Vidora binds Quillet at run time and reads wavelet images with the
    # engine's stream layout (header-only; the engine is not linked).
    "vidora": PLATFORM | {"common", "quillet", "ondrel"},
    "display": PLATFORM | {"common", "compat", "vidora"},
    "buffers": PLATFORM | {"common"},
    "panvex": PLATFORM | {"common", "kakadu", "buffers", "zephane", "vidora", "quillet", "ondrel"},
    "corvane": PLATFORM | {"common", "compat", "buffers", "panvex", "vidora", "quillet", "zephane", "ondrel",
                           "encoder"},
    "tool": set(OWNERS.values()) - {"tool"},
}

UNCHECKED = ("tests/", "bench/", "fuzz/", "demo/")
INCLUDE = re.compile(r'^\s*#\s*include\s*[<"]([^>"]+)[>"]', re.M)


def owner(path):
    best = None
    for prefix, name in OWNERS.items():
        if (path == prefix or path.startswith(prefix + "/")) and (best is None or len(prefix) > len(best[0])):
            best = (prefix, name)
    return best[1] if best else None


def is_public(path):
    return "/include/" in "/" + path


def sources(root):
    for folder, dirs, files in os.walk(root):
        rel = os.path.relpath(folder, root)
        rel = "" if rel == "." else rel
        dirs[:] = [d for d in dirs if not d.startswith(".") and not (rel == "" and d.startswith("build"))]
        for name in files:
            if name.endswith((".h", ".cc", ".c", ".cpp")):
                yield os.path.join(rel, name) if rel else name


def include_roots(root, files):
    roots = set()
    for path in files:
        parts = path.split("/")
        if "include" in parts:
            roots.add("/".join(parts[: parts.index("include") + 1]))
    return sorted(roots)


def library_roots(owner_name):
    return [p for p, n in OWNERS.items() if n == owner_name and "/include" not in p]


def resolve(root, including, target, public_roots, all_files):
    """The repo path the build would find, and whether only another
    library's source folder provides it."""
    exists = lambda p: os.path.isfile(os.path.join(root, p))
    here = os.path.normpath(os.path.join(os.path.dirname(including), target))
    if exists(here):
        return here
    mine = owner(including)
    for base in library_roots(mine):
        if exists(os.path.join(base, target)):
            return os.path.join(base, target)
    for base in public_roots:
        if exists(os.path.join(base, target)):
            return os.path.join(base, target)
    if exists(target):
        return target  # a path from the top of the tree
    # Another library's source folder (reachable only through an include
    # path that folder should not export).
    suffix = "/" + target
    for path in all_files:
        if path.endswith(suffix) and not is_public(path):
            return path
    return None  # a system or outside header


def check(root):
    files = sorted(sources(root))
    public_roots = include_roots(root, files)
    problems = []
    for path in files:
        mine = owner(path)
        if mine is None or path.startswith(UNCHECKED):
            continue
        with open(os.path.join(root, path), encoding="utf-8", errors="replace") as f:
            text = f.read()
        for number, target in ((text.count("\n", 0, m.start()) + 1, m.group(1)) for m in INCLUDE.finditer(text)):
            found = resolve(root, path, target, public_roots, files)
            if found is None:
                continue
            theirs = owner(found)
            if theirs is None or theirs == mine:
                continue
            where = f"{path}:{number}: includes {target} ({found})"
            if theirs not in ALLOWED.get(mine, set()):
                problems.append(f"{where}: {mine} may not depend on {theirs}")
            elif not is_public(found) and mine != "tool":
                problems.append(f"{where}: a private header of {theirs}")
    return problems


def self_test():
    cases = [
        # (files of a small tree, expected problem fragments)
        ({"wavelet/engine.cc": '#include "zephane/x.h"', "strata/include/zephane/x.h": ""},
         ["ondrel may not depend on zephane"]),
        ({"strata/pool.cc": '#include "engine.h"', "wavelet/engine.h": ""}, ["a private header of ondrel"]),
        ({"imaging/view.cc": "#include <vidora/screen.h>", "display/include/vidora/screen.h": ""},
         ["vidora may not depend on display"]),
        ({"compat/win32/a.cc": '#include "common/trace.h"', "common/include/common/trace.h": ""},
         ["winapi may not depend on common"]),
        ({"delta/a.cc": '#include "picture_io.h"', "tools/brantel/picture_io.h": ""},
         ["quillet may not depend on tool"]),
        ({"strata/pool.cc": '#include "ondrel/ondrel.h"\n#include "local.h"', "strata/local.h": "",
          "wavelet/include/ondrel/ondrel.h": ""}, []),
        ({"tests/x.cc": '#include "engine.h"', "wavelet/engine.h": ""}, []),
        ({"tools/brantel/x.cc": '#include "engine.h"', "wavelet/engine.h": ""}, []),
    ]
    failed = 0
    for files, expected in cases:
        with tempfile.TemporaryDirectory() as tree:
            for path, text in files.items():
                os.makedirs(os.path.dirname(os.path.join(tree, path)), exist_ok=True)
                with open(os.path.join(tree, path), "w") as f:
                    f.write(text + "\n")
            got = check(tree)
            ok = len(got) == len(expected) and all(e in g for e, g in zip(expected, got))
            if not ok:
                failed += 1
                print(f"self-test: {sorted(files)}: expected {expected}, got {got}")
    print(f"{len(cases) - failed} passed, {failed} failed")
    return 1 if failed else 0


def main(argv):
    if argv[1:2] == ["--self-test"]:
        return self_test()
    root = argv[1] if len(argv) > 1 else os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")
    problems = check(os.path.abspath(root))
    for p in problems:
        print(p)
    print(f"layering: {len(problems)} broken rule(s)" if problems else "layering: every include follows the rules")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
