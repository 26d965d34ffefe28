#!/usr/bin/python3
"""Measures how high the sheet's texts stand in four renderings of the example.

    /usr/bin/python3 tools/measure_text_heights.py --twall build/twall

The example is drawn by twall; its Twall.dxf is rendered by ezdxf (the
drawing add-on with matplotlib, as tools/render_sheet.py does) and by
LibreCAD (librecad dxf2pdf, offscreen, fitted to its page), its SVG by
librsvg at 1:50 and its PDF as twall pdf writes it; every rendering is a
PDF, rasterized by pdftoppm at 1200 dpi around each text, placed by the
sheet's frame. Prints the ink height of texts of digits and capitals per
text height, as a share of the height, and of the kana and kanji of the
titles. Needs Debian's python3-ezdxf, python3-matplotlib, librecad,
librsvg2-bin, poppler-utils and fonts-ipafont-gothic; nothing here is a test.
"""

import argparse
import os
import shutil
import statistics
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import ezdxf  # noqa: E402
import sheet_raster  # noqa: E402

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
PLAIN = set("0123456789ABCDEFGHIKLMNOPRSTUVWXYZ .")  # no descenders


def ezdxf_pdf(dxf, pdf):
    import logging
    import matplotlib
    matplotlib.use("Agg")
    # The style's font TXT is a CAD font that no system has.
    logging.getLogger("matplotlib.font_manager").setLevel(logging.ERROR)
    import matplotlib.pyplot as plt
    from ezdxf.addons.drawing import Frontend, RenderContext
    from ezdxf.addons.drawing.matplotlib import MatplotlibBackend

    from ezdxf.addons.drawing.properties import LayoutProperties

    doc = ezdxf.readfile(dxf, encoding="cp932")
    fig = plt.figure(figsize=(42.0 / 2.54, 29.5 / 2.54))
    ax = fig.add_axes([0, 0, 1, 1])
    ax.set_axis_off()
    # On white paper, where colour 7 draws black.
    paper = LayoutProperties.from_layout(doc.modelspace())
    paper.set_colors("#ffffff")
    Frontend(RenderContext(doc), MatplotlibBackend(ax)).draw_layout(
        doc.modelspace(), finalize=True, layout_properties=paper)
    ax.set_xlim(3000, 45000)
    ax.set_ylim(23000, 52500)
    ax.set_aspect("equal")
    fig.savefig(pdf, facecolor="white")


def librecad_pdf(dxf, pdf, work):
    # Its dxf2pdf takes no output name: it writes NAME.pdf beside the drawing.
    folder = tempfile.mkdtemp(dir=work)
    shutil.copy(dxf, os.path.join(folder, "sheet.dxf"))
    env = dict(os.environ, QT_QPA_PLATFORM="offscreen", XDG_RUNTIME_DIR=folder)
    subprocess.run(["librecad", "dxf2pdf", "-a", "sheet.dxf"], cwd=folder, env=env, check=True,
                   capture_output=True, timeout=300)
    shutil.move(os.path.join(folder, "sheet.pdf"), pdf)


def texts_to_measure(dxf):
    """(label, text, x, y, height, kind) of the example's texts worth measuring."""
    doc = ezdxf.readfile(dxf, encoding="cp932")
    out = []
    per_height = {}
    for e in doc.modelspace():
        if e.dxftype() != "TEXT" or e.dxf.get("rotation", 0) != 0:
            continue
        text = e.dxf.text
        h = e.dxf.height
        if text.strip() and set(text) <= PLAIN and any(c.isdigit() or c.isupper() for c in text):
            if per_height.get(h, 0) < 12 or (text, e.dxf.insert.x, e.dxf.insert.y) == (" 2400", 10150, 36150):
                per_height[h] = per_height.get(h, 0) + 1
                out.append((text, e.dxf.insert.x, e.dxf.insert.y, h, "digits and capitals"))
        elif text in ("た　て　壁", "鉄 筋 組 立 図"):
            out.append((text, e.dxf.insert.x, e.dxf.insert.y, h, "kana and kanji"))
    return out


def main(argv):
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[1])
    parser.add_argument("--twall", default=os.path.join(ROOT, "build", "twall"))
    args = parser.parse_args(argv)
    work = tempfile.mkdtemp()
    try:
        for name in ("tempoT.dat", "GasouT.dat"):
            shutil.copy(os.path.join(ROOT, "examples", "basic", name), work)
        subprocess.run([args.twall, "draw", work], check=True)
        subprocess.run([args.twall, "svg", work], check=True)
        subprocess.run([args.twall, "pdf", work], check=True)
        dxf = os.path.join(work, "Twall.dxf")
        renderings = {
            "twall pdf": os.path.join(work, "Twall.pdf"),
            "twall svg (librsvg)": os.path.join(work, "svg.pdf"),
            "ezdxf": os.path.join(work, "ezdxf.pdf"),
            "LibreCAD": os.path.join(work, "librecad.pdf"),
        }
        sheet_raster.svg_as_pdf(os.path.join(work, "Twall.svg"), renderings["twall svg (librsvg)"])
        ezdxf_pdf(dxf, renderings["ezdxf"])
        librecad_pdf(dxf, renderings["LibreCAD"], work)

        texts = texts_to_measure(dxf)
        print("ink height / text height (median, min, max over the texts measured)")
        for label, pdf in renderings.items():
            placement = sheet_raster.Placement(pdf)
            shares = {}
            for text, x, y, h, kind in texts:
                # The text's box, generous sideways, 0.4 of the height under
                # the baseline and above the capitals.
                width = len(text.encode("cp932")) * h * 0.9 + h
                height = sheet_raster.ink_height(pdf, placement, x - h / 2, y - 0.4 * h, x + width, y + 1.4 * h)
                shares.setdefault((kind, h), []).append(height / h)
                if os.environ.get("TWALL_MEASURE_EACH"):
                    print(f"    {text!r} at ({x:.0f}, {y:.0f}): {height:.0f}")
            print(f"{label}:")
            for (kind, h), values in sorted(shares.items()):
                print(f"  {kind:20s} height {h:5.0f}: {statistics.median(values):.3f} "
                      f"({min(values):.3f} .. {max(values):.3f}, {len(values)} texts)")
            probe = [t for t in texts if t[0] == " 2400" and (t[1], t[2]) == (10150, 36150)]
            if probe:
                _, x, y, h, _ = probe[0]
                units = sheet_raster.ink_height(pdf, placement, x - h / 2, y - 0.4 * h, x + 6 * h, y + 1.4 * h)
                print(f"  \" 2400\" at (10150, 36150), height 125: {units:.0f} high")
    finally:
        shutil.rmtree(work)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
