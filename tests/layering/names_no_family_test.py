#!/usr/bin/env python3
"""The application and the desktop host reach the family only through its
registration.

Usage: names_no_family_test.py SOURCE_DIR FOLDER

No source of FOLDER (app or tools) includes a family header or names a class
of the Dapplo family (QVDapplo...), except the files that register the
family: its own exports in app/jni, which register it when the phone loads
the library, and the desktop host's registration. The desktop host's
puzzle-making commands (make, rate) are the generator's on the command line:
they may include family/generator, though they too name no class of the
family.
"""
import pathlib
import re
import sys

# folder: (files that may name the family, include prefixes under family/
# that any file may use)
RULES = {
    "app": ({"app/jni/DapploExports.cpp"}, ()),
    "tools": ({"tools/dapplo/FamilyRegistration.cpp"}, ("family/generator/",)),
}
CLASS = re.compile(r"\bQVDapplo\w*")
INCLUDE = re.compile(r'#\s*include\s+"(family/[^"]*)"')


def faults_of(line, allowed_includes):
    if CLASS.search(line):
        return True
    include = INCLUDE.search(line)
    return bool(include) and not include.group(1).startswith(allowed_includes)


def main():
    root = pathlib.Path(sys.argv[1])
    folder = sys.argv[2]
    allowed_files, allowed_includes = RULES[folder]
    faults = []
    for source in sorted((root / folder).rglob("*")):
        if source.suffix not in (".h", ".cpp") or not source.is_file():
            continue
        relative = source.relative_to(root).as_posix()
        if relative in allowed_files:
            continue
        for number, line in enumerate(source.read_text(errors="replace").splitlines(), 1):
            if faults_of(line, allowed_includes):
                faults.append(f"{relative}:{number}: {line.strip()}")
    for fault in faults:
        print(fault)
    if faults:
        print(f"{len(faults)} lines of {folder}/ name the family")
        return 1
    print(f"{folder}/ names no class of the family")
    return 0


if __name__ == "__main__":
    sys.exit(main())
