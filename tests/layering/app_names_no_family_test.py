#!/usr/bin/env python3
"""The application reaches the family only through its registration.

Usage: app_names_no_family_test.py SOURCE_DIR

No source of app/ includes a family header or names a class of the Dapplo
family (QVDapplo...), except the family's own exports in app/jni, which
register it when the phone loads the library.
"""
import pathlib
import re
import sys

ALLOWED = {"app/jni/DapploExports.cpp"}
NAMES = re.compile(r'#\s*include\s+"family/|\bQVDapplo\w*')


def main():
    root = pathlib.Path(sys.argv[1])
    faults = []
    for source in sorted((root / "app").rglob("*")):
        if source.suffix not in (".h", ".cpp") or not source.is_file():
            continue
        relative = source.relative_to(root).as_posix()
        if relative in ALLOWED:
            continue
        for number, line in enumerate(source.read_text(errors="replace").splitlines(), 1):
            if NAMES.search(line):
                faults.append(f"{relative}:{number}: {line.strip()}")
    for fault in faults:
        print(fault)
    if faults:
        print(f"{len(faults)} lines of app/ name the family")
        return 1
    print("app/ names no class of the family")
    return 0


if __name__ == "__main__":
    sys.exit(main())
