"""End-to-end runs of the built program in scratch folders."""

import argparse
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


class Folder:
    """A scratch working folder with the example's layer file."""

    def __init__(self, design=None, layers=True):
        self.path = tempfile.mkdtemp(prefix="twall-e2e-")
        if layers:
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


def main():
    global TWALL
    parser = argparse.ArgumentParser()
    parser.add_argument("--twall", required=True)
    args, rest = parser.parse_known_args()
    TWALL = os.path.abspath(args.twall)
    unittest.main(argv=[sys.argv[0]] + rest, verbosity=2)


if __name__ == "__main__":
    main()
