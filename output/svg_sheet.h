#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

#include "output/dxf_picture.h"

namespace twall {

// The sheet as an SVG picture, read from the bytes of a Twall.dxf by the
// reader of output/dxf_picture.h. Each LINE, TEXT and CIRCLE becomes one
// <line>, <text> or <circle>, in the order of the file, over one white
// background <rect>; runs of entities that share a layer, a colour and a
// linetype sit in one <g> that carries them as attributes (data-layer,
// stroke, fill, stroke-dasharray, data-linetype). Texts are set in the
// sheet's font at the size that makes a digit as high as the text, as
// CAD readers show them; the picture's <desc> names the font.
//
// The y axis is turned over (the drawing's y runs upwards), so a point
// (x, y) of the drawing is (x, -y) in the picture. Texts and layer names are
// read as cp932 and written as UTF-8. The picture replaces what out held.
void writeSvgSheet(std::string_view dxf, std::string& out);

// The same for a sheet that is drawn again rather than held: "outline" is
// what a first reading of its DXF found (output/dxf_picture.h), and draw
// writes the same DXF once more into the sink it is given, piece by piece.
// sizeHint is the DXF's size, to give the picture its room at once.
void writeSvgSheet(const PictureOutline& outline, const std::function<void(ByteSink&)>& draw,
                   std::size_t sizeHint, std::string& out);

}  // namespace twall
