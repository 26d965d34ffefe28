"""The sheet at both scales, read back: walls like the example of every size
each scale takes, their views each within its part of the sheet.

A wall is made from the example design: its sizes and strips are set and its
zones follow them, as an engineer would fill them in (the horizontal stem
bars up the stem, the distribution bars across the footing, the bars along
the wall over the strips). Every sheet is read by ezdxf (audit clean), its
script checked against it, and each view's extents, entity by entity in the
order the sheet draws them, must lie inside the place the sheet layout gives
that view, doubled about the frame's lower left corner at 1:100.
"""

import os
import random
import re
import shutil
import subprocess
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import ezdxf  # noqa: E402

from cross_check import cross_check  # noqa: E402
from dxf_check import check_drawing  # noqa: E402

TWALL = None
ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
EXAMPLE = os.path.join(ROOT, "examples", "basic")


def sheet_places():
    """The places the sheet layout header names: {"CrossSection": (x0, y0, x1, y1)}."""
    with open(os.path.join(ROOT, "output", "sheet_layout.h"), encoding="utf-8") as f:
        text = f.read()
    frame = re.search(r"ViewOffset kFrame\{(-?[\d.]+), (-?[\d.]+)\}", text)
    places = {m.group(1): tuple(float(m.group(i)) for i in range(2, 6))
              for m in re.finditer(r"Place k(\w+)Place\{(-?[\d.]+), (-?[\d.]+), (-?[\d.]+), "
                                   r"(-?[\d.]+)\}", text)}
    return (float(frame.group(1)), float(frame.group(2))), places


FRAME, PLACES = sheet_places()


def on_sheet(place, paper):
    fx, fy = FRAME
    x0, y0, x1, y1 = place
    return (fx + paper * (x0 - fx), fy + paper * (y0 - fy),
            fx + paper * (x1 - fx), fy + paper * (y1 - fy))


def example_rows_of(folder):
    with open(os.path.join(folder, "tempoT.dat"), encoding="ascii") as f:
        return [[float(v) for v in line.split(",")] for line in f.read().split()]


def example_rows():
    return example_rows_of(EXAMPLE)


def wall_text(toe, stem, heel, height, footing, left, right):
    """The example with these sizes and strips, its zones following them."""
    rows = example_rows()
    rows[0] = [toe, stem, heel]
    rows[1] = [height, footing]
    rows[2] = [left, right]
    cb, ct, cf, ck, cte, che = rows[3]
    ctop = rows[4][0]
    along = int(min(left, right) // 250)  # bars along the wall over a strip
    across = max(1, int((toe + stem + heel - 2 * ck - 1800) // 250))
    up = max(1, int((height + ct - ctop - 550) // 250))

    def group(line, diameters, pitches, counts):
        rows[line] = [len(diameters)]
        rows[line + 1] = (diameters + [0] * 5)[:5]
        rows[line + 2] = (pitches + [0] * 5)[:5]
        rows[line + 3] = (counts + [0] * 5)[:5]

    group(5, [16], [250], [along])                                             # F1
    group(9, [13, 13], [250, 250], [max(1, along // 2), max(1, along - along // 2)])  # F2
    group(13, [16, 16], [250, 250], [along, 0])                                # F3
    group(17, [13] * 5, [200, 250, 250, 250, 200], [2, 2, across, 2, 2])       # F4
    group(21, [13, 13], [250, 250], [max(1, int(toe // 250) - 1), 1])          # F5
    group(25, [13] * 5, [200, 250, 250, 250, 200], [2, 2, across, 2, 2])       # F6
    group(29, [16], [250], [along])                                            # W1
    group(33, [13, 13], [250, 250], [along, 0])                                # W2
    group(37, [13, 13], [250, 275], [up, 2])                                   # W3
    group(41, [13, 13], [250, 275], [up, 2])                                   # W4
    group(45, [13, 13], [250, 250], [along, along])                            # W5
    return "".join(",".join("%d" % v for v in row) + "\r\n" for row in rows).encode("ascii")


# The views in the order the sheet draws them, and the place each keeps to.
VIEWS = [
    ("section", "CrossSection"), ("elevation", "StemElevation"), ("frame", None),
    ("bar view", "BarView"), ("footing plan", "FootingPlan"),
    ("bending details", "FabricationTable"), ("fabrication table", "FabricationTable"),
    ("mass table", "RebarMassTable"), ("material table", "MaterialTable"),
]


def squeezed(text):
    return text.replace(" ", "").replace("\u3000", "")


def split_views(entities):
    """The entities of each view, by where one view's drawing ends: the
    section's outline and title are followed by the elevation's frame (the
    next on layer D-STR), then the sheet frame, the arrangement's title and
    bar view, the footing plan (from its outline on D-STR, to the stem's back
    face, its last hidden line), the bending details, and the three tables
    from their titles."""
    views = {name: [] for name, _ in VIEWS}
    stage = 0
    titled = False
    for e in entities:
        layer = e.dxf.layer
        name = VIEWS[stage][0]
        text = squeezed(e.dxf.text) if e.dxftype() == "TEXT" else ""
        here = views[name]
        if name == "section":
            titled = titled or layer == "D-STR-HTXT"
            if titled and layer == "D-STR":
                stage += 1
        elif name == "elevation" and layer == "D-TTL-FRAM":
            stage += 1
        elif name == "frame" and layer != "D-TTL-FRAM":
            stage += 1
        elif (name == "bar view" and layer == "D-STR" and e.dxftype() == "LINE"
              and any(x.dxftype() == "LINE" for x in here)):
            stage += 1
        elif (name == "footing plan" and here and here[-1].dxftype() == "LINE"
              and here[-1].dxf.get("linetype", "") == "HIDDEN"):
            stage += 1
        elif name == "bending details" and layer.startswith("D-MTR"):
            stage += 1
        elif name == "fabrication table" and text == "鉄筋質量表":
            stage += 1
        elif name == "mass table" and text.startswith("材料表"):
            stage += 1
        views[VIEWS[stage][0]].append(e)
    return views


def corners(e):
    kind = e.dxftype()
    if kind == "LINE":
        return [tuple(e.dxf.start)[:2], tuple(e.dxf.end)[:2]]
    if kind == "CIRCLE":
        (x, y), r = tuple(e.dxf.center)[:2], e.dxf.radius
        return [(x - r, y - r), (x + r, y + r)]
    if kind == "TEXT":
        # A full-width character is as wide as the text is high, a
        # half-width one half that: half the height a byte of cp932. A text
        # turned by 90 runs up.
        x, y = tuple(e.dxf.insert)[:2]
        h = e.dxf.height
        length = len(e.dxf.text.encode("cp932")) * h / 2
        if abs(e.dxf.rotation % 360 - 90) < 1e-6:
            return [(x - h, y), (x, y + length)]
        return [(x, y), (x + length, y + h)]
    return []


def extents(entities):
    points = [p for e in entities for p in corners(e)]
    return (min(p[0] for p in points), min(p[1] for p in points),
            max(p[0] for p in points), max(p[1] for p in points))


def inside(box, place):
    return (box[0] >= place[0] and box[1] >= place[1] and box[2] <= place[2]
            and box[3] <= place[3])


class Sheets(unittest.TestCase):
    def draw(self, wall, scale):
        folder = tempfile.mkdtemp(prefix="twall-scale-")
        self.addCleanup(shutil.rmtree, folder)
        with open(os.path.join(folder, "tempoT.dat"), "wb") as f:
            f.write(wall_text(*wall))
        shutil.copyfile(os.path.join(EXAMPLE, "GasouT.dat"), os.path.join(folder, "GasouT.dat"))
        done = subprocess.run([TWALL, "draw", folder, "--scale", scale], capture_output=True)
        return folder, done

    def assert_views_in_place(self, wall, scale, paper):
        folder, done = self.draw(wall, scale)
        self.assertEqual(done.returncode, 0, (wall, done.stderr))
        dxf = os.path.join(folder, "Twall.dxf")
        script = os.path.join(folder, "tempoT.scr")
        self.assertEqual(check_drawing(dxf, script), [], wall)
        with open(dxf, "rb") as f, open(script, "rb") as g:
            self.assertEqual(cross_check(f.read(), g.read()), [], wall)
        doc = ezdxf.readfile(dxf, encoding="cp932")
        views = split_views(list(doc.modelspace()))
        frame = on_sheet((FRAME[0], FRAME[1], FRAME[0] + 40000, FRAME[1] + 27500), paper)
        for name, place in VIEWS:
            self.assertTrue(views[name], (wall, name))
            box = extents(views[name])
            self.assertTrue(inside(box, frame), (wall, scale, name, box))
            if place is not None:
                where = on_sheet(PLACES[place], paper)
                self.assertTrue(inside(box, where), (wall, scale, name, box, where))

    def test_the_corners_of_each_scale(self):
        # (toe, stem, heel, stem height, footing, left strip, right strip)
        for scale, paper, width, height in (("1:50", 1, 2500, 3500), ("1:100", 2, 5000, 7000)):
            for toe, stem, heel in ((300, 200, 300), (width - 1200 - 600, 600, 1200),
                                    (1200, 600, width - 1800)):
                for footing, stem_height in ((300, 300), (800, height - 800)):
                    for left, right in ((500, 500), (1000, 1000), (500, 1000), (1000, 500)):
                        wall = (toe, stem, heel, stem_height, footing, left, right)
                        with self.subTest(wall=wall, scale=scale):
                            self.assert_views_in_place(wall, scale, paper)

    def test_random_tall_walls_at_1_100(self):
        rng = random.Random(29)
        for _ in range(12):
            stem = rng.randrange(300, 801, 50)
            toe = rng.randrange(500, 1801, 50)
            heel = rng.randrange(500, 5001 - toe - stem, 50)
            footing = rng.randrange(400, 1001, 50)
            stem_height = rng.randrange(3000, 7001 - footing, 100)
            wall = (toe, stem, heel, stem_height, footing, rng.randrange(500, 1001, 50),
                    rng.randrange(500, 1001, 50))
            with self.subTest(wall=wall):
                self.assert_views_in_place(wall, "1:100", 2)

    def test_a_strip_that_takes_its_view_past_its_place_is_a_warning(self):
        # Around the widest strips each view takes, on either side: the
        # checker warns exactly when the view read back leaves its place.
        import json
        for scale, paper in (("1:50", 1), ("1:100", 2)):
            for left, right in ((1600, 1000), (1650, 1000), (1000, 2750), (1000, 2800),
                                (1500, 3250), (5400, 1000)):
                wall = (600, 400, 1400, 2800, 500, paper * left, paper * right)
                with self.subTest(wall=wall, scale=scale):
                    folder, done = self.draw(wall, scale)
                    self.assertEqual(done.returncode, 0, done.stderr)
                    doc = ezdxf.readfile(os.path.join(folder, "Twall.dxf"), encoding="cp932")
                    views = split_views(list(doc.modelspace()))
                    past = {name for name, place in VIEWS if place in ("StemElevation", "FootingPlan")
                            and not inside(extents(views[name]),
                                           on_sheet(PLACES[place], paper))}
                    check = subprocess.run([TWALL, "check", folder, "--scale", scale, "--format",
                                            "json", "--lang", "en"], capture_output=True)
                    findings = [f for f in json.loads(check.stdout)
                                if f["code"] == "strip-past-place"]
                    said = {"elevation" if "stem elevation" in f["text"] else "footing plan"
                            for f in findings}
                    self.assertEqual(said, past, findings)
                    # The widest strips the stem elevation takes, in whole
                    # millimetres: 1625 on the left and 2786 on the right at
                    # 1:50, 3250 and 5573 at 1:100.
                    for f in findings:
                        if "stem elevation" in f["text"]:
                            front = f["text"].startswith("with the front")
                            room = {(1, True): 1625, (1, False): 2786,
                                    (2, True): 3250, (2, False): 5573}[(paper, front)]
                            self.assertIn("(a strip up to %d fits)" % room, f["text"])

    def test_the_paper_doubles_about_the_frames_corner_and_the_wall_keeps_its_size(self):
        wall = (600, 400, 1400, 2800, 500, 1000, 1000)
        sheets, patterns = {}, {}
        for scale in ("1:50", "1:100"):
            folder, done = self.draw(wall, scale)
            self.assertEqual(done.returncode, 0, done.stderr)
            doc = ezdxf.readfile(os.path.join(folder, "Twall.dxf"), encoding="cp932")
            sheets[scale] = split_views(list(doc.modelspace()))
            patterns[scale] = {t.dxf.name: tuple(t.pattern_tags.tags) for t in doc.linetypes}
        # The LTYPE table's patterns are as written at either scale.
        self.assertEqual(patterns["1:50"], patterns["1:100"])
        fx, fy = FRAME

        def doubled(p):
            return (fx + 2 * (p[0] - fx), fy + 2 * (p[1] - fy))

        # The frame, the bending details and the tables: every point twice as
        # far from the frame's corner, every text twice as high; the files
        # write whole numbers, so a point may round to the next one.
        for name in ("frame", "bending details", "fabrication table", "mass table",
                     "material table"):
            small, large = sheets["1:50"][name], sheets["1:100"][name]
            self.assertEqual(len(small), len(large), name)
            for a, b in zip(small, large):
                self.assertEqual(a.dxftype(), b.dxftype(), name)
                if a.dxftype() == "TEXT":
                    self.assertEqual((a.dxf.text, 2 * a.dxf.height), (b.dxf.text, b.dxf.height))
                    for u, v in zip(doubled(tuple(a.dxf.insert)[:2]), tuple(b.dxf.insert)[:2]):
                        self.assertAlmostEqual(u, v, delta=1, msg=name)
                elif a.dxftype() == "LINE":
                    for p, q in ((a.dxf.start, b.dxf.start), (a.dxf.end, b.dxf.end)):
                        for u, v in zip(doubled(tuple(p)[:2]), tuple(q)[:2]):
                            self.assertAlmostEqual(u, v, delta=1, msg=name)
        # The section's outline, its first entities, keeps the wall's size:
        # the same lines, moved with the section's place.
        small = [e for e in sheets["1:50"]["section"][:11] if e.dxftype() == "LINE"]
        large = [e for e in sheets["1:100"]["section"][:11] if e.dxftype() == "LINE"]
        self.assertEqual(len(small), len(large))
        shift = (fx + 2 * (10000 - fx) - 10000, fy + 2 * (42000 - fy) - 42000)
        for a, b in zip(small, large):
            self.assertEqual((a.dxf.start.x + shift[0], a.dxf.start.y + shift[1]),
                             (b.dxf.start.x, b.dxf.start.y))
            self.assertEqual((a.dxf.end.x + shift[0], a.dxf.end.y + shift[1]),
                             (b.dxf.end.x, b.dxf.end.y))
        # In the views of the wall a mark's circle is the paper's (radius 200
        # at 1:50, 400 at 1:100), a bar's dot the wall's (its radius).
        for name in ("section", "elevation", "bar view", "footing plan"):
            radii = {scale: sorted(e.dxf.radius for e in sheets[scale][name] if e.dxftype() == "CIRCLE")
                     for scale in sheets}
            self.assertIn(200, radii["1:50"], name)
            self.assertEqual(sorted(400 if r == 200 else r for r in radii["1:50"]), radii["1:100"], name)
        # The dashes of hidden and centre lines are the paper's: their
        # linetype scale 10 at 1:50, 20 at 1:100.
        for scale, ltscale in (("1:50", 10), ("1:100", 20)):
            dashed = [e for view in sheets[scale].values() for e in view
                      if e.dxftype() == "LINE" and e.dxf.hasattr("linetype")]
            self.assertTrue(dashed, scale)
            self.assertEqual({e.dxf.ltscale for e in dashed}, {ltscale}, scale)

    def test_the_tall_example_is_drawn_at_1_100_only(self):
        # A 6 m wall: 1200 + 500 + 2600 wide, 600 + 5400 high.
        tall = os.path.join(ROOT, "examples", "tall")
        self.assertEqual(example_rows_of(tall)[:2], [[1200, 500, 2600], [5400, 600]])
        for scale, status in (("1:50", 1), ("1:100", 0), ("fit", 0)):
            folder = tempfile.mkdtemp(prefix="twall-tall-")
            self.addCleanup(shutil.rmtree, folder)
            for name in ("tempoT.dat", "GasouT.dat"):
                shutil.copyfile(os.path.join(tall, name), os.path.join(folder, name))
            done = subprocess.run([TWALL, "draw", folder, "--scale", scale], capture_output=True)
            self.assertEqual(done.returncode, status, (scale, done.stdout, done.stderr))

    def run_in(self, folder, *args):
        return subprocess.run([TWALL, *args[:1], folder, *args[1:]], capture_output=True)

    def test_the_model_and_the_quantities_do_not_depend_on_the_scale(self):
        folder, _ = self.draw((600, 400, 1400, 2800, 500, 1000, 1000), "1:50")
        for command in (["ifc", "-o", "-"], ["quantities"], ["quantities", "--format", "json"]):
            at_50 = self.run_in(folder, *command)
            at_100 = self.run_in(folder, *command, "--scale", "1:100")
            self.assertEqual(at_50.returncode, 0, at_50.stderr)
            self.assertEqual((at_100.returncode, at_100.stdout), (0, at_50.stdout), command)

    def test_a_tall_wall_is_refused_at_1_50_and_modelled_at_1_100(self):
        folder, done = self.draw((1500, 600, 2900, 6300, 700, 1000, 1000), "1:50")
        self.assertEqual((done.returncode, done.stdout.decode("cp932")),
                         (1, "幅の制限を超えています。\r\n"))
        for command in (["svg", "-o", "-"], ["ifc", "-o", "-"], ["quantities"], ["check"]):
            refused = self.run_in(folder, *command)
            self.assertEqual(refused.returncode, 1, command)
            drawn = self.run_in(folder, *command, "--scale", "1:100")
            self.assertEqual(drawn.returncode, 0, (command, drawn.stdout, drawn.stderr))
        # Past the limits of 1:100 the same refusals as past those of 1:50.
        for wall, message in (((1500, 600, 2950, 6300, 700, 1000, 1000), "幅の制限を超えています。"),
                              ((1500, 600, 2900, 6350, 700, 1000, 1000), "高さの制限を超えています。")):
            folder, done = self.draw(wall, "1:100")
            self.assertEqual((done.returncode, done.stdout.decode("cp932")), (1, message + "\r\n"))

    def test_any_other_scale_is_a_usage_error(self):
        folder, _ = self.draw((600, 400, 1400, 2800, 500, 1000, 1000), "1:50")
        for command in ("draw", "svg", "pdf", "ifc", "quantities", "check"):
            for scale in ("1:200", "1/100", "", "FIT"):
                done = self.run_in(folder, command, "--scale", scale)
                self.assertEqual(done.returncode, 64, (command, scale, done.stderr))

    def test_fit_takes_1_50_for_a_wall_within_it(self):
        small = (600, 400, 1400, 2800, 500, 1000, 1000)
        tall = (1500, 600, 2900, 6300, 700, 1000, 1000)
        for wall, paper in ((small, 1), (tall, 2)):
            fitted, _ = self.draw(wall, "fit")
            named, _ = self.draw(wall, "1:50" if paper == 1 else "1:100")
            for name in ("Twall.dxf", "tempoT.scr"):
                with open(os.path.join(fitted, name), "rb") as f, \
                        open(os.path.join(named, name), "rb") as g:
                    self.assertEqual(f.read(), g.read(), (wall, name))


    def test_one_scale_for_many_folders(self):
        small = (600, 400, 1400, 2800, 500, 1000, 1000)
        tall = (1500, 600, 2900, 6300, 700, 1000, 1000)
        road = [self.draw(wall, "1:50")[0] for wall in (small, tall)]
        done = subprocess.run([TWALL, "draw", *road, "--scale", "fit", "-j", "2"],
                              capture_output=True)
        self.assertEqual(done.returncode, 0, done.stderr)
        for folder, wall, scale in zip(road, (small, tall), ("1:50", "1:100")):
            alone, _ = self.draw(wall, scale)
            for name in ("Twall.dxf", "tempoT.scr"):
                with open(os.path.join(folder, name), "rb") as f, \
                        open(os.path.join(alone, name), "rb") as g:
                    self.assertEqual(f.read(), g.read(), (wall, name))

if __name__ == "__main__":
    from run_with_twall import main
    main(sys.modules[__name__])
