#!/usr/bin/python3
"""Holds SVG pictures of sheets against their DXF files as ezdxf reads them.

    /usr/bin/python3 tests/svg_check.py DIR

Every NAME.dxf in DIR is read with Debian's python3-ezdxf and NAME.svg with
xml.etree. The picture must be well-formed XML whose drawable elements are
one white <rect> and then one element per entity of the drawing, in the
file's order: <line> for LINE, <circle> for CIRCLE, <text> for TEXT. Each
sits in a group whose data-layer is the entity's layer; its points, radius
and text are the entity's, y turned over, and a text's font size makes a
digit of the sheet's font as high as the entity's height; its colour is that of the
entity's colour number (by layer through the layer table), black for 0 and
7; a line whose linetype (its own, else its layer's) has dashes carries
them, each element times the entity's linetype scale.

Prints one line per disagreement (the first few of each file) and exits 1
if there was any.
"""

import os
import re
import sys
import xml.etree.ElementTree as ET

import ezdxf

SVG = "{http://www.w3.org/2000/svg}"
DRAWABLE = {"line", "circle", "text", "rect", "path", "polyline", "polygon", "ellipse", "image", "use"}
ELEMENT_OF = {"LINE": "line", "CIRCLE": "circle", "TEXT": "text"}
STANDARD = {1: "#ff0000", 2: "#ffff00", 3: "#00ff00", 4: "#00ffff", 5: "#0000ff", 6: "#ff00ff",
            0: "#000000", 7: "#000000"}


def drawables(root):
    """(element, its group) for every drawable element in document order."""
    out = []

    def walk(node, group):
        for child in node:
            tag = child.tag.replace(SVG, "")
            if tag == "g":
                walk(child, child)
            elif tag in DRAWABLE:
                out.append((tag, child, group))

    walk(root, None)
    return out


def number(text):
    return float(text)


def dashes(doc, entity):
    """The dash lengths a CAD reader draws the entity with, or None when drawn through."""
    name = entity.dxf.get("linetype", "BYLAYER")
    layer = doc.layers.get(entity.dxf.layer) if doc.layers.has_entry(entity.dxf.layer) else None
    if name.upper() == "BYLAYER":
        name = layer.dxf.linetype if layer is not None else "CONTINUOUS"
    if not doc.linetypes.has_entry(name):
        return None
    elements = [t.value for t in doc.linetypes.get(name).pattern_tags.tags if t.code == 49]
    if not any(e < 0 for e in elements) or not any(e >= 0 for e in elements):
        return None
    scale = entity.dxf.get("ltscale", 1.0)
    return [abs(e) * scale for e in elements]


def colour(doc, entity):
    index = entity.dxf.get("color", 256)
    if index == 256:
        index = abs(doc.layers.get(entity.dxf.layer).dxf.color) if doc.layers.has_entry(entity.dxf.layer) else 7
    return STANDARD.get(index)


def check_pair(dxf_path, svg_path):
    problems = []
    doc = ezdxf.readfile(dxf_path, encoding="cp932")
    try:
        root = ET.parse(svg_path).getroot()
    except ET.ParseError as e:
        return [f"not well-formed XML: {e}"]
    items = drawables(root)
    if not items or items[0][0] != "rect" or items[0][1].get("fill") != "#ffffff":
        problems.append("the first drawable element is not the white background")
    items = items[1:]
    entities = list(doc.modelspace())
    if [ELEMENT_OF.get(e.dxftype(), e.dxftype()) for e in entities] != [t for t, _, _ in items]:
        problems.append(f"{len(entities)} entities but {len(items)} elements after the background, "
                        "or not in the same order")
        return problems
    for i, (entity, (tag, element, group)) in enumerate(zip(entities, items)):
        where = f"entity {i} ({entity.dxftype()} on {entity.dxf.layer})"
        if group is None or group.get("data-layer") != entity.dxf.layer:
            problems.append(f"{where}: group layer {group.get('data-layer') if group is not None else None}")
        expected_colour = colour(doc, entity)
        if expected_colour is not None and group is not None:
            attribute = "fill" if tag == "text" else "stroke"
            if group.get(attribute) != expected_colour:
                problems.append(f"{where}: {attribute} {group.get(attribute)}, not {expected_colour}")
        if tag == "line":
            s, e = entity.dxf.start, entity.dxf.end
            got = [number(element.get(a)) for a in ("x1", "y1", "x2", "y2")]
            if got != [s.x, -s.y, e.x, -e.y]:
                problems.append(f"{where}: points {got}")
            want = dashes(doc, entity)
            have = group.get("stroke-dasharray") if group is not None else None
            if want is None and have is not None:
                problems.append(f"{where}: dashed {have} but drawn through in the drawing")
            if want is not None:
                values = [number(v) for v in (have or "").split()]
                # SVG alternates dash and gap; a pattern of odd length gets a
                # zero gap.
                if len(values) % 2:
                    problems.append(f"{where}: odd dash list {have}")
                if values[:len(want)] != want:
                    problems.append(f"{where}: dashes {have}, not {want}")
        elif tag == "circle":
            c = entity.dxf.center
            got = [number(element.get(a)) for a in ("cx", "cy", "r")]
            if got != [c.x, -c.y, abs(entity.dxf.radius)]:
                problems.append(f"{where}: circle {got}")
        elif tag == "text":
            if "".join(element.itertext()) != entity.dxf.text:
                problems.append(f"{where}: text {''.join(element.itertext())!r}, not {entity.dxf.text!r}")
            # The font's digits are 0.74 of its size high, and a CAD reader
            # makes them the text's height.
            if abs(number(element.get("font-size")) - entity.dxf.height / 0.74) > 0.005:
                problems.append(f"{where}: font-size {element.get('font-size')} for height {entity.dxf.height}")
            check_text_place(entity, element, where, problems)
    return problems


def check_text_place(entity, element, where, problems):
    """A text without alignment stands on its first point, turned by its rotation."""
    if entity.dxf.get("halign", 0) != 0 or entity.dxf.get("valign", 0) != 0:
        return
    x, y = entity.dxf.insert.x, -entity.dxf.insert.y
    rotation = entity.dxf.get("rotation", 0.0)
    width = entity.dxf.get("width", 1.0)
    transform = element.get("transform")
    if transform is None:
        if (number(element.get("x")), number(element.get("y"))) != (x, y) or rotation or width != 1:
            problems.append(f"{where}: placed at {element.get('x')},{element.get('y')}")
        return
    parts = [(name, [number(v) for v in args.replace(",", " ").split()])
             for name, args in re.findall(r"(\w+)\(([^)]*)\)", transform)]
    expected = [("translate", [x, y])]
    if rotation:
        expected.append(("rotate", [-rotation]))
    if width != 1:
        expected.append(("scale", [width, 1.0]))
    if parts[:len(expected)] != expected:
        problems.append(f"{where}: transform {transform!r}, not {expected}")


def main(argv):
    folder = argv[1]
    names = sorted(n[:-4] for n in os.listdir(folder) if n.endswith(".dxf"))
    if not names:
        print(f"{folder}: no DXF files")
        return 1
    failed = False
    for name in names:
        problems = check_pair(os.path.join(folder, name + ".dxf"), os.path.join(folder, name + ".svg"))
        for p in problems[:10]:
            print(f"{name}: {p}")
        if len(problems) > 10:
            print(f"{name}: ... {len(problems) - 10} more")
        failed = failed or bool(problems)
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
