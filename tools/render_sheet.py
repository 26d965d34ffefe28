"""Renders Twall.dxf to a PNG picture, to look at the sheet as an engineer would.

usage: /usr/bin/python3 tools/render_sheet.py Twall.dxf sheet.png [xmin ymin xmax ymax]
Needs Debian's python3-ezdxf and python3-matplotlib.
"""

import sys

import ezdxf
import matplotlib

matplotlib.use("Agg")
import matplotlib.pyplot as plt  # noqa: E402
from ezdxf.addons.drawing import Frontend, RenderContext  # noqa: E402
from ezdxf.addons.drawing.matplotlib import MatplotlibBackend  # noqa: E402


def main(argv):
    doc = ezdxf.readfile(argv[1], encoding="cp932")
    fig = plt.figure(figsize=(20, 14), dpi=100)
    ax = fig.add_axes([0, 0, 1, 1])
    ax.set_facecolor("black")
    Frontend(RenderContext(doc), MatplotlibBackend(ax)).draw_layout(doc.modelspace())
    if len(argv) == 7:
        x0, y0, x1, y1 = map(float, argv[3:7])
        ax.set_xlim(x0, x1)
        ax.set_ylim(y0, y1)
    ax.set_aspect("equal")
    fig.savefig(argv[2], facecolor="black")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
