#pragma once

// The wall as an IFC file (STEP text, schema IFC4X3_ADD2 or IFC4): a
// project with a site and each retaining wall in it as its own part of the
// spatial structure; the stem and the footing as extruded solids of
// concrete; every bar of the bar list as a reinforcing bar swept along its
// centre line, of a bar type per mark that carries its bending form, and
// part of the stem or the footing it lies in.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "design/bar_list.h"
#include "design/wall_design.h"
#include "details/table_values.h"
#include "model/wall_model.h"

namespace twall {

enum class IfcSchema { Ifc4x3, Ifc4 };

// What the file says beside the walls.
struct IfcOptions {
  IfcSchema schema = IfcSchema::Ifc4x3;
  std::string steelGrade;        // "" leaves the grade of the steel unset
  std::string concreteStrength;  // "" leaves the strength class of the concrete unset
  std::string timeStamp = "2000-01-01T00:00:00";  // FILE_NAME's, ifcTimeStamp()
};

// One wall of the file. Its identifiers are derived from "name" (the
// wall's folder) and from what each object is, never from the design's
// values: the same folder keeps its identifiers when its design is revised,
// and two folders of one design differ.
struct IfcWallPart {
  const WallModel* model = nullptr;
  const WallDesign* drawn = nullptr;  // the design as the drawings left it
  const BarList* bars = nullptr;
  const TableValues* tables = nullptr;  // each bar weighs the mass table's bar mass
  std::string name;
  // A wall of a road: its length and where it starts along the road, m.
  // The concrete runs over the whole length, the bars over its first metre
  // (or the whole length when shorter), the metre that represents the rest:
  // as the wall has real ends, only the bars of that metre that lie within
  // it, those along the wall cut at its ends. Off the road the wall is the
  // one metre the tables count, cut out of a longer wall.
  bool onTheRoad = false;
  double lengthMetres = 0;
  double stationMetres = 0;
};

// Writes the file of "walls" into "out"; "project" names the project and
// seeds its own identifiers. Returns false when the file would grow past
// "limit" bytes; "out" then holds part of it.
bool writeIfcFile(const std::vector<IfcWallPart>& walls, std::string_view project,
                  const IfcOptions& options, std::string& out, std::uint64_t limit);

// The cross-section area of a bar, mm2, from its mass per metre: the steel
// weighs 7.85 t per m3.
double barSectionArea(double unitMass);

// FILE_NAME's time stamp, "YYYY-MM-DDTHH:MM:SS" in UTC, from the seconds
// since 1970 that SOURCE_DATE_EPOCH holds; the fixed date of IfcOptions
// when "epoch" is null or not a whole number of seconds from 0 to the end
// of the year 9999.
std::string ifcTimeStamp(const char* epoch);

// Whether a grade or a strength class given on the command line can stand
// in the file as it is: 1 to 32 letters, digits, blanks and - . / ( ) +.
bool isGradeText(std::string_view text);

}  // namespace twall
