"""`twall quantities` against the tables of the sheet the bare run draws.

For the bundled example and for random walls, the bare program draws
Twall.dxf and `twall quantities` writes CSV and JSON from the same folder.
Every value of the CSV must be the text of its cell in the drawing, found
by the cell's place in its table (read with ezdxf), and the JSON must hold
the same values in the same order and follow docs/quantities.schema.json.
A design the bare run refuses must be refused with the same message.

    quantities_check.py --twall build/twall
"""

import csv
import io
import json
import os
import re
import shutil
import subprocess
import sys
import tempfile
import unittest

import ezdxf

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
sys.path.insert(0, os.path.join(ROOT, "tools"))
import random_wall  # noqa: E402

EXAMPLE = os.path.join(ROOT, "examples", "basic")
SCHEMA = os.path.join(ROOT, "docs", "quantities.schema.json")
TWALL = None

MARKS = ["W1", "W2", "W3", "W4", "W5", "F1", "F2", "F3", "F4", "F5", "F6", "S1", "S2", "S3"]
BOM = b"\xef\xbb\xbf"



def sheet_layout():
    """The origins the sheet layout header names, by name: {"MaterialTable": (x, y)}."""
    with open(os.path.join(ROOT, "output", "sheet_layout.h"), encoding="utf-8") as f:
        text = f.read()
    return {m.group(1): (float(m.group(2)), float(m.group(3)))
            for m in re.finditer(r"ViewOffset k(\w+)\{(-?[\d.]+), (-?[\d.]+)\}", text)}


LAYOUT = sheet_layout()
# Places from each table's origin. Fabrication table: row i on y = -500 i.
FABRICATION_COLUMNS = [
    ("mark", 50, None), ("form", 850, ""), ("diameter", 2050, ""), ("count", 3250, "bars"),
    ("length", 4050, "mm"), ("L1", 5450, "mm"), ("L2", 6850, "mm"), ("L3", 8250, "mm"),
]
# Rebar mass table: row i on y = -500 i.
MASS_COLUMNS = [
    ("mark", 50, None), ("diameter", 850, None), ("length", 2050, None),
    ("count", 3250, None), ("unit_mass", 4050, "kg/m"), ("bar_mass", 5350, "kg"),
    ("mass", 6950, "kg"),
]
# Material table: quantity column x 4050, units at x 3550, row labels at
# x 2000, remarks at x 5350.
MATERIAL_ROWS = [
    ("concrete", "stem", "volume", -500, "たて壁"),
    ("concrete", "footing", "volume", -1000, "底\u3000版"),
    ("concrete", "total", "volume", -1500, "\u3000計\u3000"),
    ("formwork", "stem", "area", -2000, "たて壁"),
    ("formwork", "footing", "area", -2500, "底\u3000版"),
    ("formwork", "end", "area", -3000, "端型枠"),
    ("formwork", "total", "area", -3500, "\u3000計\u3000"),
]


class SheetTexts:
    """The TEXT entities of a drawing, by layer and insertion point."""

    def __init__(self, dxf_path):
        doc = ezdxf.readfile(dxf_path, encoding="cp932")
        self.texts = {}
        for e in doc.modelspace().query("TEXT"):
            key = (e.dxf.layer, round(e.dxf.insert[0]), round(e.dxf.insert[1]))
            self.texts.setdefault(key, []).append(e.dxf.text)

    def at(self, layer, x, y):
        """The one text at a point, or None; two texts in one cell fail."""
        found = self.texts.get((layer, x, y), [])
        if len(found) > 1:
            raise AssertionError("%d texts at %s %d,%d: %r" % (len(found), layer, x, y, found))
        return found[0] if found else None

    def cell(self, layer, x, y):
        text = self.at(layer, x, y)
        if text is None:
            raise AssertionError("no text at %s %d,%d" % (layer, x, y))
        return text.strip(" ")

    def where(self, layer, x, text):
        return sorted(y for (l, tx, y), ts in self.texts.items() if l == layer and tx == x and text in ts)


def quantities_of_sheet(sheet):
    """The rows (table, row, item, unit, value) the CSV must hold, read off
    the three tables, in the order the format documents."""
    fx, fy0 = LAYOUT["FabricationTable"]
    mx, my0 = LAYOUT["RebarMassTable"]
    tx, ty = LAYOUT["MaterialTable"]
    rows = []
    for i in range(1, 15):
        fy, my = fy0 - 500 * i, my0 - 500 * i
        fab = {name: sheet.cell("D-MTR-MTXT", fx + x, fy) for name, x, _ in FABRICATION_COLUMNS}
        mass = {name: sheet.cell("D-MTR-MTXT", mx + x, my) for name, x, _ in MASS_COLUMNS}
        # The mass table prints mark, diameter, length and count again.
        for name in ("mark", "diameter", "length", "count"):
            assert fab[name] == mass[name], (i, name, fab[name], mass[name])
        mark = fab["mark"]
        rows += [("bars", mark, name, unit, fab[name]) for name, _, unit in FABRICATION_COLUMNS[1:]]
        rows += [("bars", mark, name, unit, mass[name]) for name, _, unit in MASS_COLUMNS[4:]]

    # The rebar block grows by B downwards; the base course's first remark
    # stands at y -6000 - B.
    (levelling_y,) = sheet.where("D-MTR-MTXT", tx + 5350, "t=10cm")
    B = ty - 6000 - levelling_y
    quantity, unit, label, remarks = tx + 4050, tx + 3550, tx + 2000, tx + 5350
    for table, row, item, y, text in MATERIAL_ROWS:
        assert sheet.cell("D-MTR-TXT", label, ty + y) == text, (row, y)
        x = remarks if row == "end" else quantity
        rows.append((table, row, item, sheet.cell("D-MTR-TXT", unit, ty + y),
                     sheet.cell("D-MTR-MTXT", x, ty + y)))
    n = len(sheet.where("D-MTR-TXT", unit, "kg"))
    total_y = ty - 5500 - B
    for j in range(1, n + 1):
        y = total_y + 500 * j
        name = sheet.at("D-MTR-TXT", label, y)
        if name is not None:
            rows.append(("steel", name, "mass", sheet.cell("D-MTR-TXT", unit, y),
                         sheet.cell("D-MTR-MTXT", quantity, y)))
    assert sheet.cell("D-MTR-TXT", label, total_y) == "\u3000計\u3000"
    rows.append(("steel", "total", "mass", "kg", sheet.cell("D-MTR-MTXT", quantity, total_y)))
    for row, y in (("levelling_concrete", ty - 6000 - B), ("crushed_stone", ty - 6500 - B)):
        rows.append(("base_course", row, "area", sheet.cell("D-MTR-TXT", unit, y),
                     sheet.cell("D-MTR-MTXT", quantity, y)))
        remark = re.fullmatch(r"t=(\d+)(cm)", sheet.cell("D-MTR-MTXT", remarks, y))
        assert remark, y
        rows.append(("base_course", row, "thickness", remark.group(2), remark.group(1)))
    return rows


def parse_csv(data):
    """The rows of a quantities CSV, after checking its framing."""
    assert data.startswith(BOM), data[:10]
    text = data[len(BOM):].decode("utf-8")
    assert text.endswith("\r\n") and "\n" not in text.replace("\r\n", ""), "a line without CR LF"
    rows = list(csv.reader(io.StringIO(text, newline="")))
    assert rows[0] == ["table", "row", "item", "unit", "value"], rows[0]
    return [tuple(r) for r in rows[1:]]


def parse_json_texts(data):
    """(table, row, item, value text) in file order, numbers as their text."""
    def pairs(items):
        keys = [k for k, _ in items]
        assert len(keys) == len(set(keys)), "a member twice: %r" % keys
        return items

    tree = json.loads(data.decode("utf-8"), parse_float=str, parse_int=str, object_pairs_hook=pairs)
    return [(t, r, i, v) for t, rows in tree for r, items in rows for i, v in items]


def check_schema(instance, schema, node=None, path="$"):
    """The part of JSON Schema the quantities schema uses; any other keyword fails."""
    node = schema if node is None else node
    known = {"$schema", "$id", "title", "description", "type", "required", "additionalProperties",
             "properties", "$defs", "$ref", "const"}
    unknown = set(node) - known
    assert not unknown, "schema keyword(s) this check does not know: %s" % unknown
    if "$ref" in node:
        ref = node["$ref"]
        assert ref.startswith("#/$defs/"), ref
        check_schema(instance, schema, schema["$defs"][ref[len("#/$defs/"):]], path)
    if "const" in node:
        assert instance == node["const"] and type(instance) is type(node["const"]), (path, instance)
    if "type" in node:
        types = node["type"] if isinstance(node["type"], list) else [node["type"]]
        is_type = {
            "object": lambda v: isinstance(v, dict),
            "string": lambda v: isinstance(v, str),
            "number": lambda v: isinstance(v, (int, float)) and not isinstance(v, bool),
            "integer": lambda v: isinstance(v, int) and not isinstance(v, bool),
            "null": lambda v: v is None,
        }
        assert any(is_type[t](instance) for t in types), "%s: %r is not %s" % (path, instance, types)
    if isinstance(instance, dict):
        for key in node.get("required", []):
            assert key in instance, "%s: %s missing" % (path, key)
        properties = node.get("properties", {})
        if node.get("additionalProperties", True) is False:
            extra = set(instance) - set(properties)
            assert not extra, "%s: members not in the schema: %s" % (path, extra)
        for key, sub in properties.items():
            if key in instance:
                check_schema(instance[key], schema, sub, path + "." + key)


def run(args, cwd):
    done = subprocess.run([TWALL] + args, cwd=cwd, capture_output=True, timeout=300)
    return done.returncode, done.stdout, done.stderr


class Folder:
    """A scratch folder holding one wall's two input files."""

    def __init__(self, source=None, wall=None):
        self.path = tempfile.mkdtemp(prefix="twall-qty-")
        if source is not None:
            for name in ("tempoT.dat", "GasouT.dat"):
                shutil.copy(os.path.join(source, name), self.path)
        if wall is not None:
            random_wall.write_wall(wall, self.path)

    def file(self, name):
        return os.path.join(self.path, name)

    def write(self, name, data):
        with open(self.file(name), "wb") as f:
            f.write(data)

    def remove(self):
        shutil.rmtree(self.path, ignore_errors=True)


class QuantitiesTest(unittest.TestCase):
    def folder(self, *args, **kwargs):
        f = Folder(*args, **kwargs)
        self.addCleanup(f.remove)
        return f

    def assertQuantitiesOfTheSheet(self, folder):
        """Compares both formats with the tables of the folder's drawing."""
        expected = quantities_of_sheet(SheetTexts(folder.file("Twall.dxf")))
        # From elsewhere, with DIR relative to that working folder.
        cwd = os.path.dirname(folder.path)
        dir_arg = os.path.basename(folder.path)
        status, csv_bytes, err = run(["quantities", dir_arg], cwd)
        self.assertEqual((status, err), (0, b""))
        self.assertEqual(parse_csv(csv_bytes), expected)
        status, json_bytes, err = run(["quantities", dir_arg, "--format", "json"], cwd)
        self.assertEqual((status, err), (0, b""))
        self.assertFalse(json_bytes.startswith(BOM))
        self.assertNotIn(b"\r", json_bytes)
        self.assertEqual(parse_json_texts(json_bytes), [(t, r, i, v) for t, r, i, _, v in expected])
        document = json.loads(json_bytes)
        with open(SCHEMA, encoding="utf-8") as f:
            check_schema(document, json.load(f))
        return csv_bytes, json_bytes

    def assertRefusedLikeTheBareRun(self, folder, message):
        expected_err = message.decode("cp932").replace("\r\n", "\n").encode("utf-8")
        for extra in ([], ["--format", "json"]):
            self.assertEqual(run(["quantities", folder.path] + extra, folder.path), (1, b"", expected_err))
        out = folder.file("refused.csv")
        self.assertEqual(run(["quantities", folder.path, "-o", out], folder.path), (1, b"", expected_err))
        self.assertFalse(os.path.exists(out))
        self.assertEqual([n for n in os.listdir(folder.path) if n.startswith("refused.csv")], [])

    def test_example(self):
        f = self.folder(source=EXAMPLE)
        self.assertEqual(run([], f.path), (0, b"", b""))
        csv_bytes, json_bytes = self.assertQuantitiesOfTheSheet(f)
        # The example has bars of two diameters, D13 and D16.
        self.assertIn(b"\r\nsteel,D13,mass,kg,71.248\r\nsteel,D16,mass,kg,49.108\r\n", csv_bytes)
        # The current folder, the default format.
        self.assertEqual(run(["quantities"], f.path), (0, csv_bytes, b""))

    def test_random_walls(self):
        walls = [("seed %d" % s, random_wall.random_wall(s)) for s in range(1, 21)]
        walls += [("wild seed %d" % s, random_wall.wild_wall(s)) for s in range(1, 5)]
        walls.append(("largest", random_wall.largest_wall()))
        for name, wall in walls:
            with self.subTest(name, wall=wall.describe()):
                f = self.folder(wall=wall)
                status, message, _ = run([], f.path)
                self.assertEqual(status, wall.expected_status()[0])
                if status == 0:
                    self.assertQuantitiesOfTheSheet(f)
                else:
                    self.assertRefusedLikeTheBareRun(f, message)

    def test_refused_designs(self):
        with open(os.path.join(EXAMPLE, "tempoT.dat"), "rb") as f:
            lines = f.read().split(b"\r\n")
        cases = [
            ("width over 2500", 0, b"600,400,1600"),
            ("height over 3500", 1, b"3100,500"),
            ("a value outside the bound", 4, b"2000000"),
            ("a sheet past the output bound", 8, b"900000,0,0,0,0"),
        ]
        for name, line, text in cases:
            with self.subTest(name):
                f = self.folder(source=EXAMPLE)
                changed = list(lines)
                changed[line] = text
                f.write("tempoT.dat", b"\r\n".join(changed))
                status, message, _ = run([], f.path)
                self.assertEqual(status, 1)
                self.assertRefusedLikeTheBareRun(f, message)

    def test_output_file_holds_the_bytes_of_standard_output(self):
        f = self.folder(source=EXAMPLE)
        elsewhere = self.folder()
        for fmt in ("csv", "json"):
            with self.subTest(fmt):
                status, out, _ = run(["quantities", f.path, "--format", fmt], elsewhere.path)
                self.assertEqual(status, 0)
                # -o is relative to the working folder, not to DIR.
                self.assertEqual(run(["quantities", f.path, "--format", fmt, "-o", "q." + fmt],
                                     elsewhere.path), (0, b"", b""))
                with open(elsewhere.file("q." + fmt), "rb") as written:
                    self.assertEqual(written.read(), out)
        self.assertEqual(sorted(os.listdir(elsewhere.path)), ["q.csv", "q.json"])
        self.assertEqual(sorted(os.listdir(f.path)), ["GasouT.dat", "tempoT.dat"])

    def test_inputs_that_cannot_be_read_and_wrong_arguments(self):
        f = self.folder(source=EXAMPLE)
        os.remove(f.file("GasouT.dat"))
        self.assertEqual(run(["quantities", f.path], f.path),
                         (66, b"", ("twall quantities: cannot read %s/GasouT.dat: no such file\n" % f.path).encode()))
        self.assertEqual(run(["quantities", f.path + "/none"], f.path)[:2], (66, b""))
        for args in (["--format", "xml"], ["--format"], ["-o"], ["--frmat", "csv"], ["a", "b", "-j", "x"]):
            with self.subTest(args=args):
                status, out, err = run(["quantities"] + args, f.path)
                self.assertEqual((status, out), (64, b""))
                self.assertTrue(err.startswith(b"twall: ") and b"; usage: twall quantities" in err and err.count(b"\n") == 1, err)
        g = self.folder(source=EXAMPLE)
        status, out, err = run(["quantities", "-o", "no/such/folder/q.csv"], g.path)
        self.assertEqual((status, out), (73, b""))
        self.assertEqual(err, b"twall quantities: cannot write no/such/folder/q.csv\n")

    def test_help_is_utf8_with_lf(self):
        status, out, err = run(["quantities", "--help"], ROOT)
        self.assertEqual((status, err), (0, b""))
        self.assertTrue(out.startswith(b"usage: twall quantities [DIR...] [--format csv|json] [-o FILE] [--length FILE] [--scale 1:50|1:100|fit] [-j N]\n"))
        self.assertNotIn(b"\r", out)
        out.decode("utf-8")


if __name__ == "__main__":
    import run_with_twall

    run_with_twall.main(sys.modules[__name__])
