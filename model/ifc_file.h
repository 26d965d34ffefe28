#pragma once

// The wall as an IFC file (STEP text, schema IFC4X3_ADD2): a project with
// a site and the retaining wall as its spatial structure; the stem and the
// footing as extruded solids of concrete over the strip; every bar of the
// bar list as a reinforcing bar swept along its centre line, with its mark,
// diameter, cross-section area, length, role, and its length and mass as
// quantities.

#include <cstdint>
#include <string>
#include <string_view>

#include "design/bar_list.h"
#include "design/wall_design.h"
#include "details/table_values.h"
#include "model/wall_model.h"

namespace twall {

// Writes the file into "out"; each bar weighs what the mass table prints
// for one bar of its mark. The identifiers of the objects are derived
// from "seed" (the design's own text), so the same design gives the same
// file. Returns false when the file would grow past "limit" bytes; "out"
// then holds part of it.
bool writeIfcFile(const WallModel& model, const WallDesign& drawn, const BarList& bars,
                  const TableValues& tables, std::string_view seed, std::string& out,
                  std::uint64_t limit);

// The cross-section area of a bar, mm2, from its mass per metre: the steel
// weighs 7.85 t per m3.
double barSectionArea(double unitMass);

}  // namespace twall
