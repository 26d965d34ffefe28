"""Pictures of the sheet as grey pixels, for measuring and comparing them.

Used by tools/measure_text_heights.py and by the PDF test. Needs Debian's
poppler-utils (pdftoppm), librsvg2-bin (rsvg-convert) and python3-numpy.

A page is rendered by pdftoppm as greys (0 black, 255 white). The sheet's
frame is the outermost ink on the page, so a point of the drawing is found
on any rendering from the frame's box: (4000, 24000) to (44000, 51500).
"""

import os
import re
import subprocess
import tempfile

import numpy

FRAME = (4000.0, 24000.0, 44000.0, 51500.0)  # left, bottom, right, top
INK = 160  # greys darker than this are ink


def read_pgm(data):
    """A binary PGM (P5) as a 2-D array of greys."""
    match = re.match(rb"P5\s+(\d+)\s+(\d+)\s+(\d+)\s", data)
    width, height = int(match.group(1)), int(match.group(2))
    return numpy.frombuffer(data, dtype=numpy.uint8, count=width * height,
                            offset=match.end()).reshape(height, width)


def render_pdf(pdf, dpi, crop=None):
    """The first page of a PDF at dpi; crop = (x, y, width, height) in pixels."""
    command = ["pdftoppm", "-gray", "-r", str(dpi), "-f", "1", "-l", "1"]
    if crop is not None:
        x, y, w, h = (int(round(v)) for v in crop)
        command += ["-x", str(x), "-y", str(y), "-W", str(w), "-H", str(h)]
    return read_pgm(subprocess.run(command + [pdf], check=True, capture_output=True).stdout)


def svg_as_pdf(svg_path, pdf_path, scale=50):
    """The SVG printed by librsvg on a page of its own box at 1:scale, its
    width and height given in millimetres."""
    with open(svg_path, encoding="utf-8") as f:
        text = f.read()
    box = [float(v) for v in re.search(r'viewBox="([^"]+)"', text).group(1).split()]
    sized = text.replace("<svg ", f'<svg width="{box[2] / scale}mm" height="{box[3] / scale}mm" ', 1)
    with tempfile.NamedTemporaryFile("w", suffix=".svg", delete=False, encoding="utf-8") as f:
        f.write(sized)
    try:
        subprocess.run(["rsvg-convert", "-f", "pdf", "-b", "white", "-o", pdf_path, f.name], check=True)
    finally:
        os.unlink(f.name)


def ink_box(grey):
    """(top, left, bottom, right) of the ink, bottom and right exclusive; None without ink."""
    rows = numpy.nonzero((grey < INK).any(axis=1))[0]
    cols = numpy.nonzero((grey < INK).any(axis=0))[0]
    if len(rows) == 0:
        return None
    return rows[0], cols[0], rows[-1] + 1, cols[-1] + 1


class Placement:
    """Where the drawing's points fall on a rendering at dpi, found from the frame."""

    def __init__(self, pdf):
        # First roughly, then at a pixel for every 5 units of the drawing.
        dpi = 20
        top, left, bottom, right = ink_box(render_pdf(pdf, dpi))
        dpi = int(dpi * (FRAME[2] - FRAME[0]) / 5 / max(right - left, 1)) + 1
        grey = render_pdf(pdf, dpi)
        top, left, bottom, right = ink_box(grey)
        self.page = grey.shape  # rows, columns at dpi
        self.dpi = dpi
        # The frame's lines have a width: its box is taken between their middles.
        self.frame_px = (left, top, right - 1, bottom - 1)
        self.per_unit = ((right - 1 - left) / (FRAME[2] - FRAME[0]) + (bottom - 1 - top) / (FRAME[3] - FRAME[1])) / 2

    def pixel(self, x, y, dpi):
        """The pixel of drawing point (x, y) on a rendering at dpi."""
        k = dpi / self.dpi
        left, top = self.frame_px[0] + 0.5, self.frame_px[1] + 0.5
        return ((left + (x - FRAME[0]) * self.per_unit) * k, (top + (FRAME[3] - y) * self.per_unit) * k)

    def units_per_pixel(self, dpi):
        return 1.0 / (self.per_unit * dpi / self.dpi)


def ink_height(pdf, placement, x0, y0, x1, y1):
    """The height, in drawing units, of the ink inside the drawing's box
    (x0, y0)-(x1, y1), leaving out lines that cross the whole box; rendered
    at a pixel for every 1.25 units of the drawing, whatever the page."""
    dpi = int(placement.dpi * 0.8 / placement.per_unit) + 1
    left, top = placement.pixel(x0, y1, dpi)
    right, bottom = placement.pixel(x1, y0, dpi)
    grey = render_pdf(pdf, dpi, (left, top, right - left, bottom - top))
    ink = grey < INK
    # A line across the box is no part of a text.
    ink[ink.mean(axis=1) > 0.8, :] = False
    ink[:, ink.mean(axis=0) > 0.8] = False
    rows = numpy.nonzero(ink.any(axis=1))[0]
    if len(rows) == 0:
        return 0.0
    return (rows[-1] + 1 - rows[0]) * placement.units_per_pixel(dpi)
