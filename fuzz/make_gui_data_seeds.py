#!/usr/bin/env python3
"""Writes the seed corpus of fuzz_gui_data from the view state's structure:
a "gui" element with Scale (value), Position (x, y) and Cursor (row, col).
Each seed varies one part of a sound file: an element or attribute left out
or repeated, one value of every kind the number readers meet (whole and
fractional, exponents, hexadecimal, signs, spaces, NaN and infinities,
beyond the float and int ranges, empty, trailing text), another root, and
the document forms around it (declaration, encoding, comments, entities).
Run from the repository's root: python3 fuzz/make_gui_data_seeds.py"""
import os

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "corpus", "gui_data")

SOUND = {"Scale": {"value": "1.5"}, "Position": {"x": "-120", "y": "-80"}, "Cursor": {"row": "3", "col": "7"}}

FLOATS = ["2", "0.916667", "1e-3", "3.4e38", "1e39", "-1e39", "nan", "-inf", "infinity", "0x1p3", " 4", "+2",
          "", "1.5abc", "-0"]
INTS = ["0", "-1", "14", "2147483647", "-2147483648", "99999999999", "0x10", " 5", "+3", "", "7.9", "x"]


def document(elements, root="gui", prolog='<?xml version="1.0"?>\n'):
    lines = [prolog + "<%s>" % root]
    for name, attributes in elements:
        text = "".join(' %s="%s"' % item for item in attributes.items())
        lines.append("\t<%s%s />" % (name, text))
    lines.append("</%s>\n" % root)
    return "\n".join(lines)


def sound(**changes):
    elements = []
    for name, attributes in SOUND.items():
        attributes = dict(attributes)
        attributes.update(changes.get(name, {}))
        elements.append((name, {k: v for k, v in attributes.items() if v is not None}))
    return elements


seeds = {"sound": document(sound())}
for name in SOUND:
    seeds["without-" + name] = document([e for e in sound() if e[0] != name])
    seeds["twice-" + name] = document(sound() + [e for e in sound() if e[0] == name])
    for attribute in SOUND[name]:
        seeds["without-%s-%s" % (name, attribute)] = document(sound(**{name: {attribute: None}}))
        values = FLOATS if name != "Cursor" else INTS
        for i, value in enumerate(values):
            seeds["%s-%s-%02d" % (name, attribute, i)] = document(sound(**{name: {attribute: value}}))
seeds["empty-gui"] = "<gui/>"
seeds["other-root"] = document(sound(), root="view")
seeds["lower-case-names"] = document([(n.lower(), a) for n, a in sound()])
seeds["utf16-declared"] = document(sound(), prolog='<?xml version="1.0" encoding="UTF-16"?>\n')
seeds["bom-and-comments"] = "\ufeff<!-- view --><gui><!-- x --><Scale value='2'/><Position x='1' y='2'/>" \
                            "<Cursor row='&#51;' col='&#x37;'/></gui>"
seeds["entities"] = '<!DOCTYPE gui [<!ENTITY s "2">]><gui><Scale value="&s;"/><Position x="&lt;" y="&amp;"/>' \
                    '<Cursor row="1" col="1"/></gui>'
seeds["nested"] = "<gui><Scale value='2'><Position x='5' y='5'/></Scale><Cursor row='1' col='1'>" \
                  "<Cursor row='2' col='2'/></Cursor></gui>"
seeds["cut-short"] = document(sound())[:60]

os.makedirs(OUT, exist_ok=True)
for name, text in seeds.items():
    with open(os.path.join(OUT, "gen-" + name + ".xml"), "w", encoding="utf-8") as f:
        f.write(text)
