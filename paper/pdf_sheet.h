#pragma once

// The sheet on paper: the picture of a Twall.dxf as a one-page vector PDF
// at true scale, drawn with cairo. It is built, where cairo is found, as a
// module of its own that twall pdf loads when it runs, so that the bare run
// and every other command start without cairo and its fonts.

#include <cstddef>

extern "C" {

// The sheet's paper: its name, its size in millimetres and the scale the
// drawing is printed at (1:50 on A1, where the frame of 800 by 550 is the
// sheet itself, and 1:100 on A3).
struct TwallPaper {
  const char* name;
  double widthMm;
  double heightMm;
  double scale;
};

// A layer's name, as the entities of the sheet name it.
struct TwallPdfName {
  const char* bytes;
  std::size_t size;
};

// One call. The sheet is not handed over whole but drawn again: draw
// writes the same DXF once more, handing its bytes to take piece by piece
// in order, and the outline says what a first reading of it found: the box
// of its entities (any 0 when there are none) and the layers they are
// drawn on. The PDF's bytes go out through append, which may be called
// many times, each time with the next bytes.
struct TwallPdfCall {
  void* source;
  void (*draw)(void* source, void* reader, void (*take)(void* reader, const char* bytes, std::size_t size));
  int any;
  double minX, minY, maxX, maxY;
  const TwallPdfName* layers;
  std::size_t layerCount;
  TwallPaper paper;
  int mono;  // all black, for plotting
  void* context;
  void (*append)(void* context, const char* bytes, std::size_t size);
  char message[256];  // why not, when the call fails: one line
};

// 0 when the whole PDF went to append, else the message says why not.
int twallDrawPdfSheet(TwallPdfCall* call);

}  // extern "C"

namespace twall {

constexpr int kPdfWritten = 0;
constexpr int kPdfNoFont = 1;     // the sheet's font is not installed
constexpr int kPdfNotDrawn = 2;   // cairo refused the drawing

// The module's file name beside the program, and its entry point.
constexpr const char* kPdfModuleFile = "twall-pdf.so";
constexpr const char* kPdfEntryPoint = "twallDrawPdfSheet";
using PdfEntryPoint = int (*)(TwallPdfCall*);

// The weight of every line on paper, in millimetres: the thin line of a
// drawing, as the DXF carries no weights of its own.
constexpr double kPaperLineMm = 0.18;

// The papers twall pdf prints on, the first its default; the editor's
// print view takes the same.
inline constexpr TwallPaper kPapers[] = {
    {"A1", 841, 594, 50},
    {"A3", 420, 297, 100},
};

}  // namespace twall
