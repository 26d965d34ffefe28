"""A road of walls: the commands over many folders at once.

    test_project.py --twall build/twall

A project of a few walls, one refused and one with findings, two folders
of the same name in different places: every folder gets exactly the bytes
the one-folder command writes there, serial and parallel runs agree, the
error stream names each folder that failed and ends with a summary, and
the one quantities table holds each wall's own rows, what each wall needs
for its length and the totals, which must equal the sum of the one-wall
tables' printed values times the lengths in exact decimals.
"""

import csv
import io
import json
import os
import pty
import shutil
import subprocess
import sys
import tempfile
import unittest
from decimal import Decimal

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from quantities_check import check_schema  # noqa: E402
from test_program import design_setting, example_layers  # noqa: E402

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
DOCS = os.path.join(ROOT, "docs")
TWALL = None
BOM = b"\xef\xbb\xbf"
OUTPUTS = ["Twall.dxf", "tempoT.scr"]
WIDTH = "幅の制限を超えています。"

# The walls of the project, by their folder under the project: the example,
# one over the width limit (toe 9999), one whose F1 pitch of 200 the
# checker finds fault with, and two named "a" in different places.
WALLS = {
    "walls/a": design_setting({}),
    "walls/pitch": design_setting({(8, 1): "200"}),
    "walls/wide": design_setting({(1, 1): "9999"}),
    "east/a": design_setting({(1, 1): "700"}),
    "west/a": design_setting({(2, 2): "450"}),
    # A toe of -2000: drawn unchanged, with a footing of negative volume.
    "walls/negative": design_setting({(1, 1): "-2000"}),
}
ORDER = ["walls/a", "walls/pitch", "walls/wide", "east/a", "west/a", "walls/negative"]
LENGTHS = {"walls/a": "12.5", "walls/pitch": "3.25", "walls/wide": "8", "east/a": "0.001",
           "west/a": "100", "walls/negative": "2.5"}


def run(args, cwd):
    done = subprocess.run([TWALL] + args, cwd=cwd, capture_output=True, timeout=600)
    return done.returncode, done.stdout, done.stderr


def read(path):
    with open(path, "rb") as f:
        return f.read()


def csv_rows(data, header):
    assert data.startswith(BOM), data[:10]
    text = data[len(BOM):].decode("utf-8")
    assert text.endswith("\r\n") and "\n" not in text.replace("\r\n", ""), "a line without CR LF"
    rows = list(csv.reader(io.StringIO(text, newline="")))
    assert rows[0] == header, rows[0]
    return rows[1:]


def grows_with_length(table, row, item):
    """What the totals add up: concrete, formwork but its end face, steel,
    the base course's areas."""
    return (table in ("concrete", "steel") or (table == "formwork" and row != "end")
            or (table == "base_course" and item == "area"))


def check_project_schema(instance, schema, node=None, path="$"):
    """The project schema's keywords beyond those of the one-wall schema:
    lists, a choice of forms, and the one-wall schema by its file name."""
    node = schema if node is None else node
    if "anyOf" in node:
        errors = []
        for choice in node["anyOf"]:
            try:
                check_project_schema(instance, schema, choice, path)
                return
            except AssertionError as e:
                errors.append(str(e))
        raise AssertionError("%s: no form fits: %s" % (path, errors))
    if node.get("$ref") == "quantities.schema.json":
        with open(os.path.join(DOCS, "quantities.schema.json")) as f:
            check_schema(instance, json.load(f))
        return
    if "$ref" in node:
        ref = node["$ref"]
        assert ref.startswith("#/$defs/"), ref
        return check_project_schema(instance, schema, schema["$defs"][ref[len("#/$defs/"):]], path)
    if "items" in node:
        assert isinstance(instance, list), (path, instance)
        for i, item in enumerate(instance):
            check_project_schema(item, schema, node["items"], "%s[%d]" % (path, i))
    plain = {k: v for k, v in node.items() if k not in ("items", "additionalProperties", "properties")}
    if plain.get("type") == "array":
        assert isinstance(instance, list), (path, instance)
        del plain["type"]
    check_schema(instance, schema, plain)
    if isinstance(instance, dict):
        properties = node.get("properties", {})
        extra_rule = node.get("additionalProperties", True)
        for key, value in instance.items():
            if key in properties:
                check_project_schema(value, schema, properties[key], path + "." + key)
            elif extra_rule is False:
                raise AssertionError("%s: member not in the schema: %s" % (path, key))
            elif isinstance(extra_rule, dict):
                check_project_schema(value, schema, extra_rule, path + "." + key)


class Project:
    """A road project in a scratch folder: one folder per wall."""

    def __init__(self):
        self.top = tempfile.mkdtemp(prefix="twall-road-")
        self.root = os.path.join(self.top, "road")
        for name, design in WALLS.items():
            folder = self.dir(name)
            os.makedirs(folder)
            with open(os.path.join(folder, "tempoT.dat"), "wb") as f:
                f.write(design)
            with open(os.path.join(folder, "GasouT.dat"), "wb") as f:
                f.write(example_layers())

    def dir(self, name):
        return os.path.join(self.root, name)

    def copy(self, suffix):
        other = self.top + suffix
        shutil.copytree(self.top, other)
        return other

    def remove(self):
        shutil.rmtree(self.top, ignore_errors=True)


class ProjectTest(unittest.TestCase):
    def setUp(self):
        self.project = Project()
        self.addCleanup(self.project.remove)
        self.cwd = self.project.root

    def single(self, command, name, *options):
        """What the one-folder command gives for one wall, in a copy of its folder."""
        scratch = tempfile.mkdtemp(prefix="twall-one-")
        self.addCleanup(shutil.rmtree, scratch, True)
        folder = os.path.join(scratch, name)
        shutil.copytree(self.project.dir(name), folder)
        status, out, err = run([command, name] + list(options), scratch)
        return status, out, err, folder

    def test_draw_writes_in_each_folder_what_draw_alone_writes_serial_or_parallel(self):
        expected = {}
        for name in ORDER:
            status, out, err, folder = self.single("draw", name)
            expected[name] = [read(os.path.join(folder, f)) for f in OUTPUTS]
        serial = self.project.copy("-serial")
        self.addCleanup(shutil.rmtree, serial, True)

        for top, jobs in ((self.project.top, "5"), (serial, "1")):
            status, out, err = run(["draw"] + ORDER + ["-j", jobs], os.path.join(top, "road"))
            self.assertEqual(status, 1, err)
            self.assertEqual(out, b"")
            self.assertEqual(err.decode("utf-8"),
                             "walls/wide: %s\ntwall draw: 6 folders: 5 drawn, 1 refused\n" % WIDTH)
            for name in ORDER:
                got = [read(os.path.join(top, "road", name, f)) for f in OUTPUTS]
                self.assertEqual(got, expected[name], name)
        # The two walls named "a" drew their own designs.
        self.assertNotEqual(expected["east/a"][0], expected["west/a"][0])
        # One folder given twice, two ways: the runs take turns and leave
        # the one pair of files.
        status, out, err = run(["draw", "walls/a", "./walls/a/", "-j", "2"], self.cwd)
        self.assertEqual((status, out, err), (0, b"", b"twall draw: 2 folders: 2 drawn\n"))
        self.assertEqual([read(os.path.join(self.cwd, "walls/a", f)) for f in OUTPUTS], expected["walls/a"])
        self.assertEqual(sorted(os.listdir(os.path.join(self.cwd, "walls/a"))),
                         sorted(OUTPUTS + ["GasouT.dat", "tempoT.dat"]))

    def test_svg_in_each_folder_and_o_refused_with_several(self):
        status, out, err = run(["svg"] + ORDER, self.cwd)
        self.assertEqual(status, 1, err)
        self.assertEqual(err.decode("utf-8"),
                         "walls/wide: %s\ntwall svg: 6 folders: 5 written, 1 refused\n" % WIDTH)
        for name in ORDER:
            svg = os.path.join(self.project.dir(name), "Twall.svg")
            if name == "walls/wide":
                self.assertFalse(os.path.exists(svg))
                continue
            self.assertEqual(read(svg), read(self.single("svg", name)[3] + "/Twall.svg"), name)
        for args in (["svg", "walls/a", "west/a", "-o", "x.svg"],
                     ["draw", "walls/a", "west/a", "-j", "0"],
                     ["draw", "walls/a", "west/a", "-j", "many"]):
            status, out, err = run(args, self.cwd)
            self.assertEqual(status, 64, args)
            self.assertEqual(err.count(b"\n"), 1, err)
        self.assertFalse(os.path.exists(os.path.join(self.cwd, "x.svg")))

    def test_pdf_in_each_folder_where_this_twall_writes_pdf(self):
        if run(["pdf", "walls/a", "-o", "-"], self.cwd)[0] == 69:
            self.skipTest("this twall has no PDF writer")
        status, out, err = run(["pdf"] + ORDER + ["-j", "5"], self.cwd)
        self.assertEqual(status, 1, err)
        self.assertEqual(err.decode("utf-8"),
                         "walls/wide: %s\ntwall pdf: 6 folders: 5 written, 1 refused\n" % WIDTH)
        for name in ORDER:
            pdf = os.path.join(self.project.dir(name), "Twall.pdf")
            if name == "walls/wide":
                self.assertFalse(os.path.exists(pdf))
                continue
            alone = read(self.single("pdf", name)[3] + "/Twall.pdf")
            self.assertEqual(read(pdf), alone, name)

    def test_check_gives_each_folders_findings_in_order(self):
        texts, lists, statuses = b"", [], []
        for name in ORDER:
            status, out, err, _ = self.single("check", name)
            texts += out
            statuses.append(status)
            lists += json.loads(self.single("check", name, "--format", "json")[1])
        self.assertEqual(statuses, [0, 1, 1, 0, 0, 1])
        missing = os.path.join(self.cwd, "gone")
        status, out, err = run(["check"] + ORDER + ["gone"], self.cwd)
        self.assertEqual(status, 66)
        self.assertEqual(out, texts)
        self.assertIn(b"walls/pitch/tempoT.dat:8:", out)
        self.assertEqual(err.decode("utf-8"),
                         "gone: no such folder\n"
                         "twall check: 7 folders: 3 clean, 3 with findings, 1 failed\n")
        self.assertFalse(os.path.exists(missing))
        status, out, err = run(["check", "--format", "json"] + ORDER, self.cwd)
        self.assertEqual(status, 1)
        self.assertEqual(json.loads(out), lists)

    def wall_rows(self, name):
        """A wall's own quantities CSV, header left off."""
        status, out, err, _ = self.single("quantities", name)
        if status != 0:
            return None
        return csv_rows(out, ["table", "row", "item", "unit", "value"])

    def test_quantities_without_lengths_list_each_walls_rows_and_no_totals(self):
        status, out, err = run(["quantities"] + ORDER, self.cwd)
        self.assertEqual(status, 1)
        self.assertEqual(err.decode("utf-8").splitlines(), [
            "walls/wide: " + WIDTH,
            "twall quantities: 6 folders: 5 counted, 1 refused; no totals without the walls' "
            "lengths: --length FILE, a CSV of wall,length_m, gives them"])
        expected = []
        for name in ORDER:
            own = self.wall_rows(name)
            expected.append([name, "wall", "", "status", "", "0" if own else "1"])
            if own is None:
                expected.append([name, "wall", "", "message", "", WIDTH])
            expected += [[name] + r for r in own or []]
        self.assertEqual(csv_rows(out, ["wall", "table", "row", "item", "unit", "value"]), expected)

    def test_quantities_totals_are_the_sum_of_the_walls_tables_times_their_lengths(self):
        # The lengths file lies in the project; its folders are read from
        # there, while the command runs from the folder above, names one
        # wall with a trailing slash and another through "./".
        with open(os.path.join(self.project.root, "lengths.csv"), "w", newline="") as f:
            f.write("\ufeffwall,length_m\r\n")
            for name in ORDER:
                f.write("%s,%s\r\n" % (name, LENGTHS[name]))
        given = ["road/" + n for n in ORDER]
        given[0] += "/"
        given[3] = "./road/east/../east/a"
        status, out, err = run(["quantities", "--length", "road/lengths.csv"] + given,
                               self.project.top)
        self.assertEqual(status, 1, err)
        self.assertEqual(err.decode("utf-8").splitlines()[-1],
                         "twall quantities: 6 folders: 5 counted, 1 refused; the totals are of 5 "
                         "walls and leave out 1 that has no table")
        rows = csv_rows(out, ["wall", "table", "row", "item", "unit", "value"])

        totals, length = {}, Decimal(0)
        expected = []
        for name, shown in zip(ORDER, given):
            own = self.wall_rows(name)
            expected.append([shown, "wall", "", "status", "", "0" if own else "1"])
            if own is None:
                expected.append([shown, "wall", "", "message", "", WIDTH])
            expected.append([shown, "wall", "", "length", "m", LENGTHS[name]])
            if own is None:
                continue
            expected += [[shown] + r for r in own]
            metres = Decimal(LENGTHS[name])
            length += metres
            for table, row, item, unit, value in own:
                if grows_with_length(table, row, item):
                    amount = Decimal(value) * metres
                    expected.append([shown, "for_length", table + "." + row, item, unit, amount])
                    key = (table + "." + row, item, unit)
                    totals[key] = totals.get(key, Decimal(0)) + amount
        got = [r for r in rows if r[0] != ""]
        self.assertEqual(len(got), len(expected))
        for g, e in zip(got, expected):
            if g[1] == "for_length":
                # Exactly the product, with no fewer places than the table prints.
                self.assertEqual(g[:5], e[:5])
                self.assertEqual(Decimal(g[5]), e[5], g)
                self.assertGreaterEqual(len(g[5].partition(".")[2]), 1 if "base" in g[2] else 3, g)
            else:
                self.assertEqual(g, e)

        total_rows = [r for r in rows if r[0] == ""]
        self.assertEqual(total_rows[:3], [["", "total", "wall", "length", "m", str(length)],
                                          ["", "total", "wall", "counted", "", "5"],
                                          ["", "total", "wall", "not_counted", "", given[2]]])
        got_totals = {(r[2], r[3], r[4]): Decimal(r[5]) for r in total_rows[3:]}
        self.assertEqual(got_totals, totals)
        # Steel by diameter, smallest first, then its total.
        steel = [r[2] for r in total_rows if r[2].startswith("steel.")]
        self.assertEqual(steel[-1], "steel.total")
        self.assertEqual(steel[:-1], sorted(steel[:-1], key=lambda s: int(s[len("steel.D"):])))

        # The JSON holds the same: each wall's own document, its amounts, the totals.
        status, data, err = run(["quantities", "--format", "json", "--length", "road/lengths.csv",
                                 "-o", "road/all.json"] + given, self.project.top)
        self.assertEqual((status, data), (1, b""))
        data = read(os.path.join(self.project.root, "all.json"))
        document = json.loads(data, parse_float=Decimal, parse_int=Decimal)
        with open(os.path.join(DOCS, "project_quantities.schema.json")) as f:
            check_project_schema(json.loads(data), json.load(f))
        self.assertEqual([w["wall"] for w in document["walls"]], given)
        for name, wall in zip(ORDER, document["walls"]):
            status, own, _, _ = self.single("quantities", name, "--format", "json")
            if status != 0:
                self.assertEqual((wall["status"], wall["message"], wall["quantities"]), (1, WIDTH, None))
                continue
            self.assertEqual(wall["quantities"], json.loads(own, parse_float=Decimal, parse_int=Decimal))
            self.assertEqual(wall["length_m"], Decimal(LENGTHS[name]))
        t = document["totals"]
        self.assertEqual((t["length_m"], t["counted"], t["not_counted"]), (length, 5, [given[2]]))
        flat = {(table + "." + row, item): v for table, rows_ in t["quantities"].items()
                for row, items in rows_.items() for item, v in items.items()}
        self.assertEqual(flat, {(k[0], k[1]): v for k, v in totals.items()})

    def test_lengths_file_faults_stop_before_any_wall_is_drawn(self):
        cases = [
            ("walls/a,12.5\n", "lengths.csv gives no length for walls/pitch"),
            ("walls/a,12.5\nwalls/pitch,-3\n", "lengths.csv:2: the length of walls/pitch is not a number"),
            ("walls/a,\"12,5\"\nwalls/pitch,3\n", "lengths.csv:1: the length of walls/a is not a number"),
            ("walls/a,1\n./walls/a/,2\n", "lengths.csv:2: ./walls/a/ has its length already on line 1"),
            ("walls/a 12.5\n", "lengths.csv:1: a line is a wall's folder and its length"),
            ("walls/a,1.0000001\n", "lengths.csv:1: the length of walls/a is not a number"),
        ]
        for text, message in cases:
            with open(os.path.join(self.cwd, "lengths.csv"), "w") as f:
                f.write(text)
            status, out, err = run(["quantities", "walls/a", "walls/pitch", "--length",
                                    "lengths.csv"], self.cwd)
            self.assertEqual((status, out), (66, b""), text)
            self.assertTrue(err.decode("utf-8").startswith("twall quantities: " + message), err)
        status, out, err = run(["quantities", "walls/a", "--length", "nothing.csv"], self.cwd)
        self.assertEqual(status, 66)
        self.assertIn(b"cannot read nothing.csv", err)

    def test_progress_only_on_a_terminal(self):
        # Folders drawn one at a time, enough of them that the progress line
        # shows before the last is drawn however fast the program is (with a
        # few at once, a quick build drew all ten before the line was due).
        names = []
        for i in range(30):
            name = "many/%02d" % i
            shutil.copytree(self.project.dir("walls/a"), self.project.dir(name))
            names.append(name)
        master, slave = pty.openpty()
        done = subprocess.run([TWALL, "draw", "-j", "1"] + names, cwd=self.cwd, stderr=slave,
                              stdout=subprocess.PIPE, timeout=600)
        os.close(slave)
        seen = b""
        while True:
            try:
                chunk = os.read(master, 65536)
            except OSError:
                break
            if not chunk:
                break
            seen += chunk
        os.close(master)
        self.assertEqual(done.returncode, 0)
        self.assertIn(b"of 30 folders", seen)
        self.assertTrue(seen.endswith(b"twall draw: 30 folders: 30 drawn\r\n"), seen[-80:])
        status, out, err = run(["draw"] + names, self.cwd)
        self.assertEqual(err, b"twall draw: 30 folders: 30 drawn\n")


if __name__ == "__main__":
    import run_with_twall

    run_with_twall.main(sys.modules[__name__])
