"""End-to-end runs of the built program in scratch folders."""

import os
import shutil
import subprocess
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from cross_check import cross_check  # noqa: E402
from dxf_check import check_drawing  # noqa: E402

TWALL = None
EXAMPLE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "examples", "basic")
WIDTH_MESSAGE = "幅の制限を超えています。\r\n".encode("cp932")
HEIGHT_MESSAGE = "高さの制限を超えています。\r\n".encode("cp932")
VALUES_MESSAGE = "入力値の制限を超えています。\r\n".encode("cp932")
OUTPUT_MESSAGE = "出力の制限を超えています。\r\n".encode("cp932")
OUTPUT_LIMIT = 64 << 20


def example_design():
    with open(os.path.join(EXAMPLE, "tempoT.dat"), "rb") as f:
        return f.read().decode("ascii").splitlines()


def design_with(line1=None, line2=None):
    lines = example_design()
    if line1 is not None:
        lines[0] = line1
    if line2 is not None:
        lines[1] = line2
    return ("\r\n".join(lines) + "\r\n").encode("ascii")


def design_setting(values, line1=None, line2=None):
    """The example design with single values replaced: {(line, place): text},
    both counted from 1. Lines 34-37 hold W2 (zones, diameters, pitches,
    counts), lines 42-45 W4; line 8 the F1 pitches; line 50 the tie line."""
    lines = design_with(line1, line2).decode("ascii").split("\r\n")
    for (line, place), text in values.items():
        row = lines[line - 1].split(",")
        row[place - 1] = text
        lines[line - 1] = ",".join(row)
    return "\r\n".join(lines).encode("ascii")


def example_layers():
    with open(os.path.join(EXAMPLE, "GasouT.dat"), "rb") as f:
        return f.read()


def layer_record(name, colour=b"7", linetype=b"CONTINUOUS"):
    """One layer's record in the DXF LAYER table."""
    return b"".join(line + b"\r\n" for line in
                    (b"LAYER", b"2", name, b"70", b"0", b"62", colour, b"6", linetype, b"0"))


def layers_filling(extra):
    """The example's layers and more, whose records take exactly "extra"
    more bytes in the LAYER table; returns the layer file and those records.
    The records are the shortest there are (one digit of colour, linetype
    DOT): a reader that counts the LAYER table's bytes ahead, to stop early,
    counts these exactly, and must still let a file of exactly the limit
    through."""
    per = len(layer_record(b"L0000000", b"7", b"DOT"))
    count, longer = divmod(extra, per)
    names = [b"L%07d" % i for i in range(count - longer)] + [b"M%08d" % i for i in range(longer)]
    lines = example_layers().split(b"\r\n")[1:10] + [b"7 5 0.0 " + n for n in names]
    text = b"\r\n".join([b"%d" % len(lines)] + lines) + b"\r\n"
    return text, b"".join(layer_record(n, b"7", b"DOT") for n in names)


class Folder:
    """A scratch working folder with the example's layer file, or the one given."""

    def __init__(self, design=None, layers=True):
        self.path = tempfile.mkdtemp(prefix="twall-e2e-")
        if isinstance(layers, bytes):
            with open(os.path.join(self.path, "GasouT.dat"), "wb") as f:
                f.write(layers)
        elif layers:
            shutil.copy(os.path.join(EXAMPLE, "GasouT.dat"), self.path)
        if design is not None:
            with open(os.path.join(self.path, "tempoT.dat"), "wb") as f:
                f.write(design)

    def run(self):
        done = subprocess.run([TWALL], cwd=self.path, capture_output=True, timeout=120)
        return done.returncode, done.stdout

    def file(self, name):
        return os.path.join(self.path, name)

    def read(self, name):
        with open(self.file(name), "rb") as f:
            return f.read()

    def remove(self):
        shutil.rmtree(self.path, ignore_errors=True)


class ProgramTest(unittest.TestCase):
    def folder(self, *args, **kwargs):
        f = Folder(*args, **kwargs)
        self.addCleanup(f.remove)
        return f

    def assertSoundDrawing(self, folder):
        problems = check_drawing(folder.file("Twall.dxf"), folder.file("tempoT.scr"))
        self.assertEqual(problems, [])
        self.assertTrue(folder.read("Twall.dxf").endswith(b"0\r\nENDSEC\r\n0\r\nEOF\r\n"))
        self.assertEqual(cross_check(folder.read("Twall.dxf"), folder.read("tempoT.scr")), [])

    def test_example_draws_a_sound_sheet(self):
        f = self.folder(design=open(os.path.join(EXAMPLE, "tempoT.dat"), "rb").read())
        status, out = f.run()
        self.assertEqual((status, out), (0, b""))
        self.assertSoundDrawing(f)

    def test_empty_design_draws_without_non_finite_numbers(self):
        f = self.folder(design=b"")
        self.assertEqual(f.run(), (0, b""))
        self.assertSoundDrawing(f)

    def test_missing_input_files(self):
        cases = [
            ("GasouT.dat", dict(design=b"", layers=False), 4),
            ("tempoT.dat", dict(design=None, layers=True), 3),
        ]
        for name, setup, status in cases:
            with self.subTest(missing=name):
                f = self.folder(**setup)
                self.assertEqual(f.run(), (status, b"can't create " + name.encode() + b"\r\n"))
                self.assertEqual(f.read("Twall.dxf"), b"")
                self.assertEqual(f.read("tempoT.scr"), b"")

    def test_input_files_that_cannot_be_read(self):
        # A folder of the input file's name opens, but reading it fails.
        for name, status in (("tempoT.dat", 3), ("GasouT.dat", 4)):
            with self.subTest(folder=name):
                f = self.folder(design=b"" if name == "GasouT.dat" else None,
                                layers=name == "tempoT.dat")
                os.mkdir(f.file(name))
                self.assertEqual(f.run(), (status, b"can't create " + name.encode() + b"\r\n"))
                self.assertEqual(f.read("Twall.dxf"), b"")
                self.assertEqual(f.read("tempoT.scr"), b"")

    def test_output_files_that_cannot_be_created(self):
        # A folder standing where an output file should be cannot be opened for writing.
        for name, status in (("Twall.dxf", 1), ("tempoT.scr", 2)):
            with self.subTest(blocked=name):
                f = self.folder(design=b"")
                os.mkdir(f.file(name))
                self.assertEqual(f.run(), (status, b"can't create " + name.encode() + b"\r\n"))
                if name == "tempoT.scr":
                    self.assertEqual(f.read("Twall.dxf"), b"")

    def test_size_limits(self):
        # Example: toe 600, stem 400, heel 1400 (width 2400); stem 2800 on a footing of 500.
        cases = [
            ("width exactly 2500", design_with(line1="600,400,1500"), 0, b""),
            ("width just over", design_with(line1="600,400,1500.5"), 1, WIDTH_MESSAGE),
            ("height exactly 3500", design_with(line2="3000,500"), 0, b""),
            ("height just over", design_with(line2="3000.5,500"), 1, HEIGHT_MESSAGE),
            ("both over: width first", design_with("600,400,1600", "3100,500"), 1, WIDTH_MESSAGE),
        ]
        for name, design, status, message in cases:
            with self.subTest(name):
                f = self.folder(design=design)
                self.assertEqual(f.run(), (status, message))
                if status == 0:
                    self.assertSoundDrawing(f)
                else:
                    self.assertTrue(f.read("Twall.dxf").endswith(b"2\r\nENTITIES\r\n0\r\n"))
                    self.assertEqual(f.read("tempoT.scr"), b"")

    def refused_opening(self):
        """The DXF a width refusal of the example leaves: head and tables up
        to the "0" after ENTITIES."""
        f = self.folder(design=design_with(line1="600,400,1500.5"))
        self.assertEqual(f.run(), (1, WIDTH_MESSAGE))
        return f.read("Twall.dxf")

    def test_value_bound(self):
        # F1 has one zone, so its fifth pitch is read and bounded but not drawn;
        # the tie line's last value is read and nothing else.
        cases = [
            ("F1 pitch 1000000", {(8, 5): "1000000"}, None),
            ("F1 pitch -1000000", {(8, 5): "-1000000"}, None),
            ("F1 pitch 1000000.5", {(8, 5): "1000000.5"}, VALUES_MESSAGE),
            ("F1 pitch -1000000.5", {(8, 5): "-1000000.5"}, VALUES_MESSAGE),
            ("W2 count 1000001", {(37, 1): "1000001"}, VALUES_MESSAGE),
            ("W2 count -1000001", {(37, 1): "-1000001"}, VALUES_MESSAGE),
            ("last value 1000001", {(50, 4): "1000001"}, VALUES_MESSAGE),
            # "%d" stops at the point: -1000000 is read, the rest is not.
            ("last value -1000000.5", {(50, 4): "-1000000.5"}, None),
            # 1e308 is a finite double: refused before any inf is computed.
            ("W2 pitch 1e308", {(36, 1): "1e308"}, VALUES_MESSAGE),
            ("W2 pitch -1e308", {(36, 1): "-1e308"}, VALUES_MESSAGE),
        ]
        example = self.folder(design=design_setting({}))
        self.assertEqual(example.run(), (0, b""))
        opening = self.refused_opening()
        for name, values, message in cases:
            with self.subTest(name):
                f = self.folder(design=design_setting(values))
                if message is None:
                    self.assertEqual(f.run(), (0, b""))
                    self.assertEqual(f.read("Twall.dxf"), example.read("Twall.dxf"))
                    self.assertEqual(f.read("tempoT.scr"), example.read("tempoT.scr"))
                else:
                    self.assertEqual(f.run(), (1, message))
                    self.assertEqual(f.read("Twall.dxf"), opening)
                    self.assertEqual(f.read("tempoT.scr"), b"")

        # A value at the bound that the drawing uses: a million millimetres of wall.
        f = self.folder(design=design_setting({(3, 1): "1000000"}))
        self.assertEqual(f.run(), (0, b""))
        self.assertSoundDrawing(f)

    def test_layer_thickness_is_held_to_the_value_bound(self):
        # The LAYER table carries no thickness: a refused run writes the
        # same opening as any refusal.
        opening = self.refused_opening()
        example = self.folder(design=design_setting({}))
        self.assertEqual(example.run(), (0, b""))
        for thickness, message in ((b"1000000", None), (b"-1000000", None),
                                   (b"1000000.5", VALUES_MESSAGE), (b"1e308", VALUES_MESSAGE),
                                   (b"-1e308", VALUES_MESSAGE)):
            with self.subTest(thickness=thickness):
                layers = example_layers().replace(b"6 3 0.0 D-BMK", b"6 3 " + thickness + b" D-BMK")
                f = self.folder(design=design_setting({}), layers=layers)
                if message is None:
                    self.assertEqual(f.run(), (0, b""))
                    self.assertSoundDrawing(f)
                else:
                    self.assertEqual(f.run(), (1, message))
                    self.assertEqual(f.read("Twall.dxf"), opening)
                    self.assertEqual(f.read("tempoT.scr"), b"")

    def test_width_and_height_come_before_the_value_bound(self):
        cases = [
            ("width", design_setting({(8, 5): "1e308"}, line1="600,400,1500.5"), WIDTH_MESSAGE),
            ("height", design_setting({(37, 1): "1000001"}, line2="3000.5,500"), HEIGHT_MESSAGE),
            ("both", design_setting({(36, 1): "-1000000.5"}, "600,400,1600", "3100,500"),
             WIDTH_MESSAGE),
        ]
        opening = self.refused_opening()
        for name, design, message in cases:
            with self.subTest(name):
                f = self.folder(design=design)
                self.assertEqual(f.run(), (1, message))
                self.assertEqual(f.read("Twall.dxf"), opening)
                self.assertEqual(f.read("tempoT.scr"), b"")

    def test_runaway_input_is_refused_with_both_files_empty(self):
        many_layers = b"100000000" + example_layers()[1:]
        cases = [
            ("layer file announcing 100000000 layers", design_setting({}), many_layers),
            ("W2 count 1000000", design_setting({(37, 1): "1000000"}), True),
            ("W2 and W4 counts of 5000 multiplying in the tie marks",
             design_setting({(37, 1): "5000", (45, 1): "5000"}), True),
        ]
        for name, design, layers in cases:
            with self.subTest(name):
                f = self.folder(design=design, layers=layers)
                self.assertEqual(f.run(), (1, OUTPUT_MESSAGE))
                self.assertEqual(os.path.getsize(f.file("Twall.dxf")), 0)
                self.assertEqual(os.path.getsize(f.file("tempoT.scr")), 0)

    def test_output_bound_at_64_mib(self):
        # The example with more layers, whose records fill the DXF to exactly
        # 64 MiB; one byte more in one layer name and the run is refused.
        example = self.folder(design=design_setting({}))
        self.assertEqual(example.run(), (0, b""))
        dxf = example.read("Twall.dxf")
        last = layer_record(b"D-MTR-MTXT", colour=b"2")
        at = dxf.index(last) + len(last)
        for past in (0, 1):
            with self.subTest(past=past):
                layers, records = layers_filling(OUTPUT_LIMIT - len(dxf) + past)
                f = self.folder(design=design_setting({}), layers=layers)
                if past:
                    self.assertEqual(f.run(), (1, OUTPUT_MESSAGE))
                    self.assertEqual(os.path.getsize(f.file("Twall.dxf")), 0)
                    self.assertEqual(os.path.getsize(f.file("tempoT.scr")), 0)
                else:
                    self.assertEqual(f.run(), (0, b""))
                    self.assertEqual(os.path.getsize(f.file("Twall.dxf")), OUTPUT_LIMIT)
                    self.assertTrue(f.read("Twall.dxf") == dxf[:at] + records + dxf[at:])
                    self.assertEqual(f.read("tempoT.scr"), example.read("tempoT.scr"))
                f.remove()


if __name__ == "__main__":
    import run_with_twall

    run_with_twall.main(sys.modules[__name__])
