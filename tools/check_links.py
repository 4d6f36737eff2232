#!/usr/bin/env python3
"""Fails when a game library uses a symbol that only a library it does not link defines.

Usage: tools/check_links.py MANIFEST

The build writes MANIFEST (game-layers.txt in the build tree): one line per game library, "TARGET
ARCHIVE [TARGETS IT LINKS]". A static library that calls upward links anyway
whenever the object it calls was pulled in for another reason; this check finds such a call from
the archives' symbol tables, so a cycle fails whatever the link order happens to be.
"""
import subprocess
import sys


def symbols(archive):
    """(defined, undefined) external symbol names of an archive."""
    out = subprocess.run(["nm", "-g", "-P", archive], capture_output=True, text=True, check=True).stdout
    defined, undefined = set(), set()
    for line in out.splitlines():
        parts = line.split()
        if len(parts) < 2 or line.endswith(":"):
            continue  # member headers ("lib.a[obj.o]:")
        name, kind = parts[0], parts[1]
        if kind == "U":
            undefined.add(name)
        elif kind not in "wv":
            defined.add(name)
    return defined, undefined - defined


def demangle(names):
    r = subprocess.run(["c++filt"], input="\n".join(names), capture_output=True, text=True)
    return r.stdout.splitlines() if r.returncode == 0 else names


def main():
    libs = {}
    for line in open(sys.argv[1]):
        parts = line.split()
        if parts:
            libs[parts[0]] = {"archive": parts[1], "links": parts[2:]}

    def below(name, seen=None):
        seen = set() if seen is None else seen
        for dep in libs[name]["links"]:
            if dep in libs and dep not in seen:
                seen.add(dep)
                below(dep, seen)
        return seen

    tables = {name: symbols(lib["archive"]) for name, lib in libs.items()}
    bad = 0
    for name in libs:
        allowed = below(name) | {name}
        for other, (defined, _) in tables.items():
            if other in allowed:
                continue
            used = sorted(tables[name][1] & defined)
            if used:
                # Only when no allowed library defines it too (inline functions are defined in many).
                used = [s for s in used if not any(s in tables[a][0] for a in allowed)]
            for shown in demangle(used[:5]):
                print(f"{name} uses {shown} from {other}, which it does not link")
            bad += len(used)
    return 1 if bad else 0


if __name__ == "__main__":
    sys.exit(main())
