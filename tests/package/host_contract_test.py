#!/usr/bin/env python3
"""docs/host-contract.md cannot drift from the library or the code:

- its table of native methods names exactly the library's exported symbols,
  each with the JNI signature of the exported function's C++ parameters;
- its table of host methods names exactly the (class, method, signature)
  triples the core looks up.

usage: host_contract_test.py SOURCE_DIR NM LIBRARY
"""
import pathlib
import re
import subprocess
import sys

root, nm, library = pathlib.Path(sys.argv[1]), sys.argv[2], sys.argv[3]
failures = []


def table_rows(text, heading):
    """The rows of the first table after `heading`, as lists of cells with
    their backticks stripped."""
    section = text.split(heading, 1)[1].split("\n## ", 1)[0]
    rows = []
    for line in section.splitlines():
        if not line.startswith("|") or line.startswith("|---"):
            continue
        cells = [cell.strip().strip("`") for cell in line.strip("|").split("|")]
        rows.append(cells)
    return rows[1:]  # without the header row


page = (root / "docs/host-contract.md").read_text(encoding="utf-8")

# The exports of the page: symbol -> signature.
documented_exports = {}
for cells in table_rows(page, "## Native methods the library exports"):
    class_path, method, signature = cells[0], cells[1], cells[2]
    symbol = method if class_path == "(load hook)" else "Java_" + class_path.replace("/", "_") + "_" + method
    if symbol in documented_exports:
        failures.append(f"the page lists {symbol} twice")
    documented_exports[symbol] = signature

# The library's exports.
listing = subprocess.run([nm, "-D", "--defined-only", "--format=posix", library], capture_output=True, text=True,
                         check=True).stdout
exported = {line.split()[0] for line in listing.splitlines() if line.split() and line.split()[1] != "A"}
for symbol in sorted(exported - documented_exports.keys()):
    failures.append(f"the library exports {symbol}, the page does not list it")
for symbol in sorted(documented_exports.keys() - exported):
    failures.append(f"the page lists {symbol}, the library does not export it")

# The signatures of the exported functions, from their C++ parameters.
jni_types = {"void": "V", "jboolean": "Z", "jint": "I", "jlong": "J", "jfloat": "F", "jdouble": "D",
             "jstring": "Ljava/lang/String;", "jbyteArray": "[B", "jintArray": "[I"}
export_pattern = re.compile(r"(\w+)\s+JNICALL\s+(Java_\w+)\s*\(([^)]*)\)", re.S)
code_signatures = {}
for source in sorted((root / "app/jni").glob("*.cpp")):
    for result, symbol, parameters in export_pattern.findall(source.read_text(encoding="utf-8")):
        # The environment and the receiver come first and are not part of the Java signature.
        types = [p.split()[0].rstrip("*") for p in parameters.split(",")][2:]
        try:
            code_signatures[symbol] = "(" + "".join(jni_types[t] for t in types) + ")" + jni_types[result]
        except KeyError as unknown:
            failures.append(f"{source.name}: {symbol} has a type the test does not know: {unknown}")
for symbol, signature in sorted(documented_exports.items()):
    if symbol.startswith("Java_") and symbol in code_signatures and code_signatures[symbol] != signature:
        failures.append(f"{symbol}: the page says {signature}, the code takes {code_signatures[symbol]}")
for symbol in sorted(code_signatures.keys() - documented_exports.keys()):
    failures.append(f"the code exports {symbol}, the page does not list it")

# The host methods of the page.
documented_calls = set()
for cells in table_rows(page, "## Host methods the core calls"):
    documented_calls.add((cells[0], cells[1], cells[2]))

# The host methods the code looks up: findStaticMethod(CLASS, "name", "signature"),
# and the bitmap receiver's request("name", "signature", ...) helper.
classes = dict(re.findall(r'const char\* const (HOST_CLASS_\w+) = "([^"]+)";',
                          (root / "generic/utils/QVAppUtils.cpp").read_text(encoding="utf-8")))
literal_call = re.compile(r'findStaticMethod\(\s*(HOST_CLASS_\w+)\s*,\s*"(\w+)"\s*,\s*"([^"]+)"\s*\)')
any_call = re.compile(r"findStaticMethod\(\s*(HOST_CLASS_\w+)")
bitmap_request = re.compile(r'request\(\s*"(\w+)"\s*,\s*"([^"]+)"')
code_calls = set()
for layer in ["app", "generic", "family", "engine"]:
    for source in sorted((root / layer).rglob("*.cpp")):
        text = source.read_text(encoding="utf-8")
        literal = literal_call.findall(text)
        for constant, name, signature in literal:
            code_calls.add((classes[constant], name, signature))
        computed = [c for c in any_call.findall(text)]
        if len(computed) > len(literal):
            if source.name != "NativeBitmapReceiver.cpp":
                failures.append(f"{source.relative_to(root)} looks a host method up by a computed name; "
                                "teach this test how to read it")
                continue
            for name, signature in bitmap_request.findall(text):
                code_calls.add((classes["HOST_CLASS_NATIVE_BITMAP"], name, signature))
for call in sorted(code_calls - documented_calls):
    failures.append(f"the core calls {call[0]}.{call[1]}{call[2]}, the page does not list it")
for call in sorted(documented_calls - code_calls):
    failures.append(f"the page lists {call[0]}.{call[1]}{call[2]}, the core never calls it")

for failure in failures:
    print("FAIL:", failure)
if not failures:
    print(f"host contract: {len(documented_exports)} exports and {len(documented_calls)} host methods, as the page says")
sys.exit(1 if failures else 0)
