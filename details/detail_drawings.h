#pragma once

#include <array>

#include "details/bar_forms.h"
#include "details/table_values.h"
#include "design/bar_list.h"
#include "design/rebar_rules.h"
#include "design/wall_design.h"
#include "output/sheet.h"
#include "output/sheet_layout.h"

namespace twall {

// The material table lists every known diameter, smallest first.
constexpr int kListedDiameters = static_cast<int>(kBarDiameters.size());

// The rebar masses per metre of wall, by diameter, as the mass table totals them.
struct RebarMassSummary {
  std::array<double, kListedDiameters> massByDiameter{};
  std::array<bool, kListedDiameters> diameterPresent{};
  int diameterCount = 0;
  double totalMass = 0;  // every row, also those of a diameter not listed
};

// One schematic shape of each bending form with its leg names and caption.
void drawBendingDetails(Sheet& sheet, ShapePoints& points);
// Each table keeps the texts it prints in "values" when one is given.
//
// Every bar mark with form, diameter, count, length and legs; its frame also
// encloses the bending details above it.
void drawFabricationTable(Sheet& sheet, const BarList& bars, TableValues* values = nullptr);
// Every bar mark with its masses and a sketch of the bar; returns the totals.
RebarMassSummary drawRebarMassTable(Sheet& sheet, const BarList& bars, ShapePoints& points,
                                    TableValues* values = nullptr);
// Concrete, formwork, rebar and base course per metre of wall.
void drawMaterialTable(Sheet& sheet, const WallDesign& design, const RebarMassSummary& summary,
                       TableValues* values = nullptr);

}  // namespace twall
