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

// One call: the DXF's bytes in, the PDF's bytes out through append, which
// may be called many times, each time with the next bytes.
struct TwallPdfCall {
  const char* dxf;
  std::size_t dxfSize;
  TwallPaper paper;
  int mono;  // all black, for plotting
  void* context;
  void (*append)(void* context, const char* bytes, std::size_t size);
  char message[256];  // why not, when the call fails: one line
};

// 0 when the whole PDF went to append, else the message says why not.
int twallWritePdfSheet(TwallPdfCall* call);

}  // extern "C"

namespace twall {

constexpr int kPdfWritten = 0;
constexpr int kPdfNoFont = 1;     // the sheet's font is not installed
constexpr int kPdfNotDrawn = 2;   // cairo refused the drawing

// The module's file name beside the program, and its entry point.
constexpr const char* kPdfModuleFile = "twall-pdf.so";
constexpr const char* kPdfEntryPoint = "twallWritePdfSheet";
using PdfEntryPoint = int (*)(TwallPdfCall*);

// The weight of every line on paper, in millimetres: the thin line of a
// drawing, as the DXF carries no weights of its own.
constexpr double kPaperLineMm = 0.18;

}  // namespace twall
