#pragma once

// The model of the wall as plain numbers for a viewer that draws it: one
// JSON text of the concrete and the marks, and the places of every bar as
// packed floats, so that a drawing of many thousand bars needs no parsing.

#include <string>

#include "design/bar_list.h"
#include "model/wall_model.h"

namespace twall {

// {"strip": 1000,
//  "concrete": [{"name": "stem", "x0": -200, "x1": 200, "z0": 500, "z1": 3300}, {"name": "footing", ...}],
//  "marks": [{"mark": "W1", "diameter": 16, "role": "main", "length": 3905,
//             "centreLine": [x, y, z, x, y, z, ...], "count": 8}, ...]}
// in millimetres, the model's axes; the marks in the tables' order, roles
// "main", "distribution" or "tie". A mark of no diameter or no centre line
// has no bars to draw and says "count": 0.
std::string modelViewJson(const WallModel& model, const BarList& bars);

// x, y, z of every place of the marks that the JSON counts, mark after mark,
// as 32-bit floats in little-endian byte order.
std::string modelViewPlaces(const WallModel& model);

}  // namespace twall
