#!/usr/bin/python3
"""twall pdf on the example and on random walls, read back by poppler.

    /usr/bin/python3 tests/e2e/pdf_check.py --twall build/twall

The PDF is one A1 (or A3) landscape page with the sheet's frame at true
scale in its middle (pdfinfo, pdftoppm); its font is embedded as a subset
(pdffonts); its text, in the order of the file, is every TEXT of the DXF
(pdftotext); its digits stand as high as the DXF says; and rasterized at
the scale of the SVG beside it, the two pictures cover the same places.
Refusals, a missing font, a twall without its PDF writer and one whose
writer does not load each give one line and their status. Needs Debian's poppler-utils, librsvg2-bin,
python3-numpy, python3-ezdxf and fonts-ipafont-gothic.
"""

import ctypes
import os
import re
import shutil
import subprocess
import sys
import tempfile
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
sys.path.insert(0, os.path.join(ROOT, "tools"))

import ezdxf  # noqa: E402
import numpy  # noqa: E402
import sheet_raster  # noqa: E402

TWALL = None
MM = 72 / 25.4


def twall(*args, env=None):
    return subprocess.run([TWALL, *args], capture_output=True, env=env)


def pdfinfo(path):
    out = subprocess.run(["pdfinfo", path], check=True, capture_output=True, text=True).stdout
    return dict(line.split(":", 1) for line in out.splitlines() if ":" in line)


def page_size(path):
    w, h = re.match(r"\s*([\d.]+) x ([\d.]+) pts", pdfinfo(path)["Page size"]).groups()
    return float(w), float(h)


def shown_text(text):
    """A TEXT's string as a reader shows it: the special codes replaced."""
    for code, shown in (("%%c", "Ø"), ("%%C", "Ø"), ("%%d", "°"), ("%%D", "°"), ("%%p", "±"), ("%%P", "±"),
                        ("%%%", "%"), ("%%u", ""), ("%%U", ""), ("%%o", ""), ("%%O", "")):
        text = text.replace(code, shown)
    return text


def without_blanks(text):
    return re.sub(r"\s+", "", text)


class Folder:
    """A scratch folder with the example's or a random wall's two files."""

    def __init__(self, work, name, wall=None):
        self.path = os.path.join(work, name)
        if wall is None:
            os.makedirs(self.path)
            for f in ("tempoT.dat", "GasouT.dat"):
                shutil.copy(os.path.join(ROOT, "examples", "basic", f), self.path)
        else:
            subprocess.run(["/usr/bin/python3", os.path.join(ROOT, "tools", "random_wall.py"), *wall,
                            "--out", self.path], check=True, capture_output=True)

    def file(self, name):
        return os.path.join(self.path, name)


class PdfSheet(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.work = tempfile.mkdtemp(prefix="twall-pdf-")
        cls.example = Folder(cls.work, "example")
        for command in (["draw"], ["svg"], ["pdf"]):
            result = twall(*command, cls.example.path)
            assert result.returncode == 0, result.stderr
        cls.pdf = cls.example.file("Twall.pdf")

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.work)

    def test_one_a1_page_at_1_50_with_the_frame_in_its_middle(self):
        info = pdfinfo(self.pdf)
        self.assertEqual(info["Pages"].strip(), "1")
        width, height = page_size(self.pdf)
        # A1 is 841 by 594 mm: 2384 by 1684 points.
        self.assertEqual((round(width), round(height)), (2384, 1684))
        placement = sheet_raster.Placement(self.pdf)
        rows, columns = placement.page
        left, top, right, bottom = placement.frame_px
        per_mm = placement.dpi / 25.4  # pixels for a millimetre of paper
        # The frame of 40000 by 27500 is 800 by 550 mm on paper, its middle
        # the page's, to a pixel of the rendering.
        self.assertAlmostEqual((right - left) / per_mm, 800, delta=0.5)
        self.assertAlmostEqual((bottom - top) / per_mm, 550, delta=0.5)
        self.assertAlmostEqual((left + right) / 2, (columns - 1) / 2, delta=1.5)
        self.assertAlmostEqual((top + bottom) / 2, (rows - 1) / 2, delta=1.5)

    def test_a3_at_1_100(self):
        out = self.example.file("a3.pdf")
        self.assertEqual(twall("pdf", self.example.path, "--paper", "A3", "-o", out).returncode, 0)
        width, height = page_size(out)
        self.assertEqual((round(width), round(height)), (1191, 842))
        placement = sheet_raster.Placement(out)
        left, top, right, bottom = placement.frame_px
        self.assertAlmostEqual((right - left) / (placement.dpi / 25.4), 400, delta=0.5)

    def test_the_sheet_at_1_100_on_a1_at_1_100_and_a3_at_1_200(self):
        # The frame of 80000 by 55000 at 1:100 is 800 by 550 mm on A1, as the
        # 1:50 frame is: a length of the wall, 4300 say, is 43 mm there.
        doubled = (4000.0, 24000.0, 84000.0, 79000.0)
        frame, sheet_raster.FRAME = sheet_raster.FRAME, doubled
        self.addCleanup(setattr, sheet_raster, "FRAME", frame)
        for paper, page, mm in (("A1", (2384, 1684), 100), ("A3", (1191, 842), 200)):
            out = self.example.file("scale-100-%s.pdf" % paper)
            done = twall("pdf", self.example.path, "--scale", "1:100", "--paper", paper, "-o", out)
            self.assertEqual(done.returncode, 0, done.stderr)
            width, height = page_size(out)
            self.assertEqual((round(width), round(height)), page)
            placement = sheet_raster.Placement(out)
            left, top, right, bottom = placement.frame_px
            per_mm = placement.dpi / 25.4
            self.assertAlmostEqual((right - left) / per_mm, 80000 / mm, delta=0.5)
            self.assertAlmostEqual((bottom - top) / per_mm, 55000 / mm, delta=0.5)
            self.assertAlmostEqual(4300 * placement.per_unit / per_mm, 4300 / mm, delta=0.05)
            if paper == "A1":
                # The first length of the mass table, " 3000" at (2050, -500)
                # from the table's origin (26500, 33000) on the sheet at 1:50,
                # 2.5 mm high on paper at either scale.
                x, y, h = 4000 + 2 * (26500 + 2050 - 4000), 24000 + 2 * (33000 - 500 - 24000), 250
                ink = sheet_raster.ink_height(out, placement, x - h / 2, y - 0.4 * h,
                                              x + 5 * h, y + 1.4 * h)
                self.assertAlmostEqual(ink / mm, 2.5, delta=0.15)

    def test_the_font_is_embedded_as_a_subset_with_its_unicode_map(self):
        out = subprocess.run(["pdffonts", self.pdf], check=True, capture_output=True, text=True).stdout
        # cairo writes a font's ASCII apart from the rest: two subsets of it.
        fonts = out.splitlines()[2:]
        self.assertIn(len(fonts), (1, 2), out)
        for font in fonts:
            name, *rest = font.split()
            self.assertRegex(name, r"^[A-Z]{6}\+IPAGothic$")
            # emb, sub and uni: embedded, a subset, with a map back to Unicode.
            self.assertEqual(rest[-5:-2], ["yes", "yes", "yes"], out)

    def test_its_text_is_every_text_of_the_drawing_in_order(self):
        for folder in (self.example, Folder(self.work, "largest", ["--largest"]),
                       Folder(self.work, "seed3", ["--seed", "3"])):
            if folder is not self.example:
                result = twall("pdf", folder.path)
                if result.returncode != 0:
                    continue  # refused by a limit
                twall("draw", folder.path)
            doc = ezdxf.readfile(folder.file("Twall.dxf"), encoding="cp932")
            texts = [shown_text(e.dxf.text) for e in doc.modelspace() if e.dxftype() == "TEXT"]
            self.assertGreater(len(texts), 100)
            read = subprocess.run(["pdftotext", "-raw", folder.file("Twall.pdf"), "-"], check=True,
                                  capture_output=True, text=True).stdout
            self.assertEqual(without_blanks(read), without_blanks("".join(texts)), folder.path)

    def test_digits_stand_as_high_as_the_text_height_in_the_pdf_and_the_svg(self):
        svg_pdf = self.example.file("svg.pdf")
        sheet_raster.svg_as_pdf(self.example.file("Twall.svg"), svg_pdf)
        for pdf in (self.pdf, svg_pdf):
            placement = sheet_raster.Placement(pdf)
            # The dimension " 2400" under the cross-section, 125 high; the
            # diameters "D13" and "D16" of the material table, 200 high.
            for x, y, h, length in ((10150, 36150, 125, 5), (38500, 31000, 200, 3), (38500, 31500, 200, 3)):
                height = sheet_raster.ink_height(pdf, placement, x - h / 2, y - 0.4 * h,
                                                 x + length * h, y + 1.4 * h)
                self.assertAlmostEqual(height / h, 1.0, delta=0.05, msg=f"{pdf}: text at ({x}, {y})")

    def test_the_pdf_covers_what_the_svg_covers(self):
        # Both at 1:50 and 100 dpi: the SVG's box has a margin all round
        # the drawing, so it lies in the middle of the PDF's page.
        svg_pdf = self.example.file("svg.pdf")
        sheet_raster.svg_as_pdf(self.example.file("Twall.svg"), svg_pdf)
        # Anything not white is ink here: a thin green or yellow line is
        # pale on paper.
        page = sheet_raster.render_pdf(self.pdf, 100) < 240
        svg = sheet_raster.render_pdf(svg_pdf, 100) < 240
        top = (page.shape[0] - svg.shape[0]) // 2
        left = (page.shape[1] - svg.shape[1]) // 2
        self.assertGreaterEqual(min(top, left), 0)
        page = page[top:top + svg.shape[0], left:left + svg.shape[1]]
        missing = {}
        for name, one, other in (("in the PDF", svg, page), ("in the SVG", page, svg)):
            # Cells of 8 by 8 pixels (2 mm of paper): a cell with ink in one
            # picture has ink in the other, in it or in a cell beside it.
            cells = one[:one.shape[0] // 8 * 8, :one.shape[1] // 8 * 8]
            cells = cells.reshape(cells.shape[0] // 8, 8, cells.shape[1] // 8, 8).sum(axis=(1, 3))
            near = other[:other.shape[0] // 8 * 8, :other.shape[1] // 8 * 8]
            near = near.reshape(near.shape[0] // 8, 8, near.shape[1] // 8, 8).any(axis=(1, 3))
            grown = near.copy()
            grown[1:, :] |= near[:-1, :]
            grown[:-1, :] |= near[1:, :]
            grown[:, 1:] |= near[:, :-1]
            grown[:, :-1] |= near[:, 1:]
            missing[name] = int(((cells > 2) & ~grown).sum())
            self.assertGreater(int((cells > 2).sum()), 3000)
        self.assertEqual(missing, {"in the PDF": 0, "in the SVG": 0})

    def test_colours_as_on_the_svg_or_all_black(self):
        mono_pdf = self.example.file("mono.pdf")
        self.assertEqual(twall("pdf", self.example.path, "--mono", "-o", mono_pdf).returncode, 0)
        for pdf, coloured in ((self.pdf, True), (mono_pdf, False)):
            data = subprocess.run(["pdftoppm", "-r", "20", "-f", "1", "-l", "1", pdf], check=True,
                                  capture_output=True).stdout
            match = re.match(rb"P6\s+(\d+)\s+(\d+)\s+255\s", data)
            rgb = numpy.frombuffer(data, numpy.uint8, offset=match.end()).reshape(-1, 3).astype(int)
            spread = rgb.max(axis=1) - rgb.min(axis=1)
            self.assertEqual(bool((spread > 64).any()), coloured, pdf)

    def test_standard_output_and_a_named_file_hold_the_same_pdf(self):
        named = self.example.file("named.pdf")
        self.assertEqual(twall("pdf", self.example.path, "-o", named).returncode, 0)
        piped = twall("pdf", self.example.path, "-o", "-")
        self.assertEqual(piped.returncode, 0)
        with open(named, "rb") as f:
            written = f.read()
        # The same inputs, the same bytes: the file holds no clock.
        self.assertTrue(written.startswith(b"%PDF-"))
        self.assertEqual(piped.stdout, written)
        self.assertIn(b"/CreationDate (19700101000000Z)", written)

    def test_a_refused_wall_gets_the_message_of_the_drawing(self):
        folder = Folder(self.work, "wide")
        with open(folder.file("tempoT.dat"), encoding="ascii", newline="") as f:
            lines = f.read().split("\r\n")
        lines[0] = "2000,2000,2000"  # toe, stem and heel far over 2500
        with open(folder.file("tempoT.dat"), "w", encoding="ascii", newline="") as f:
            f.write("\r\n".join(lines))
        svg = twall("svg", folder.path)
        pdf = twall("pdf", folder.path)
        self.assertEqual(pdf.returncode, 1)
        self.assertEqual((pdf.returncode, pdf.stderr), (svg.returncode, svg.stderr))
        self.assertFalse(os.path.exists(folder.file("Twall.pdf")))

    def test_a_missing_font_is_named_in_one_line(self):
        folder = Folder(self.work, "nofont")
        config = os.path.join(self.work, "fonts.conf")
        with open(config, "w") as f:
            f.write('<?xml version="1.0"?>\n<fontconfig><cachedir>%s</cachedir></fontconfig>\n'
                    % os.path.join(self.work, "cache"))
        result = twall("pdf", folder.path, env=dict(os.environ, FONTCONFIG_FILE=config))
        self.assertEqual(result.returncode, 69)
        self.assertEqual(result.stderr.decode(),
                         "twall pdf: the font IPAGothic is not installed (Debian's fonts-ipafont-gothic)\n")
        self.assertFalse(os.path.exists(folder.file("Twall.pdf")))

    def alone(self, folder, module=None):
        """twall pdf from a copy of the program in a folder of its own,
        with "module" as the bytes of its PDF writer, or none."""
        os.makedirs(folder)
        shutil.copy(TWALL, folder)
        if module is not None:
            with open(os.path.join(folder, "twall-pdf.so"), "wb") as f:
                f.write(module)
        return subprocess.run([os.path.join(folder, "twall"), "pdf", self.example.path], capture_output=True)

    def test_a_twall_without_its_pdf_writer_names_where_it_looked(self):
        # Beside the program, then in lib/twall of the prefix above it; a
        # control byte of the path shown as the checker shows one.
        for name in ("alone", "al\x1bone"):
            folder = os.path.join(self.work, name, "bin")
            result = self.alone(folder)
            self.assertEqual(result.returncode, 69)
            shown = os.path.join(self.work, name).replace("\x1b", "\\x1B")
            self.assertEqual(result.stderr.decode(),
                             "twall pdf: no PDF writer found: looked for %s/bin/twall-pdf.so and "
                             "%s/lib/twall/twall-pdf.so\n" % (shown, shown))

    def test_a_pdf_writer_that_does_not_load_gets_the_loaders_words(self):
        folder = os.path.join(self.work, "corrupt")
        module = os.path.join(folder, "twall-pdf.so")
        # An empty file, the head of an ELF file without a body, a program.
        for body in (b"", b"\x7fELF" + b"\0" * 100, open(TWALL, "rb").read()):
            shutil.rmtree(folder, ignore_errors=True)
            result = self.alone(folder, body)
            # What the loader says of the file, as ctypes has it from dlerror().
            try:
                ctypes.CDLL(module)
                said = "%s: undefined symbol: twallDrawPdfSheet" % module
            except OSError as e:
                said = str(e)
            self.assertEqual(result.returncode, 69)
            self.assertEqual(result.stderr.decode(), "twall pdf: cannot load the PDF writer: %s\n" % said)


class PdfWithoutWriter(unittest.TestCase):
    """A twall built where cairo was not found."""

    def test_says_what_to_install(self):
        here = os.path.dirname(TWALL)
        if any(os.path.exists(os.path.join(p, "twall-pdf.so"))
               for p in (here, os.path.join(os.path.dirname(here), "lib", "twall"))):
            self.skipTest("this twall has its PDF writer")
        work = tempfile.mkdtemp(prefix="twall-pdf-")
        try:
            example = Folder(work, "example")
            result = twall("pdf", example.path)
            self.assertEqual(result.returncode, 69)
            self.assertEqual(result.stderr.decode(),
                             "twall pdf: this twall was built without a PDF writer; install Debian's "
                             "libcairo2-dev and pkg-config, then build it again\n")
            self.assertFalse(os.path.exists(example.file("Twall.pdf")))
        finally:
            shutil.rmtree(work)


if __name__ == "__main__":
    import run_with_twall

    run_with_twall.main(sys.modules[__name__])
