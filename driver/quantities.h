#pragma once

// The quantities of the sheet for an estimator: the values the bar
// fabrication, rebar mass and material tables print, per metre of wall, as
// CSV for a spreadsheet or as JSON. Every value is the text its table cell
// shows, without padding; nothing is worked out a second time here.

#include <any>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "driver/commands.h"
#include "driver/folders.h"
#include "driver/run.h"

namespace twall {

// One value of a table: which table, which row of it, which item of the
// row, its unit ("" for none) and the text the table prints.
struct Quantity {
  const char* table;
  std::string row;
  const char* item;
  const char* unit;
  std::string value;
  bool number;  // false for the texts that name something: form, diameter
};

// Every value of the three tables, in the order of the CSV.
std::vector<Quantity> quantityList(const SheetPass& pass);

// The byte-order mark that starts every CSV the program writes: it tells a
// spreadsheet on a Japanese system that the file is UTF-8.
constexpr char kCsvHead[] = "\xEF\xBB\xBF";

// One CSV line, fields quoted where they must be (RFC 4180), ended with CR LF.
void appendCsvLine(std::string& out, std::initializer_list<std::string_view> fields);

// A value as JSON: a string for a text item, a number as the table prints
// it, null for a number cell that holds no number.
void appendJsonValue(std::string& out, const Quantity& q);

// Long form: a UTF-8 byte-order mark, the header "table,row,item,unit,value",
// then one line per value; every line ends with CR LF.
std::string quantitiesCsv(const SheetPass& pass);

// One JSON object, tables → rows → items → values, the same values in the
// same order as the CSV; LF line ends, no byte-order mark.
std::string quantitiesJson(const SheetPass& pass);
std::string quantitiesJson(const std::vector<Quantity>& values);

// twall quantities [DIR] [--format csv|json] [-o FILE]
int runQuantities(const Invocation& call);

// twall quantities DIR... [--length FILE]: before the walls are drawn, the
// lengths file is read and every wall's length found; after, the one table
// of all the walls with their totals for the lengths.
int prepareWalls(const Invocation& call, std::any& state);

// A wall of the lengths file as a road places it.
struct WallOnRoad {
  std::string name;  // its folder, as seen from the lengths file's folder
  double lengthMetres = 0;
  bool stationGiven = false;  // the line's station_m; else it follows the wall before
  double stationMetres = 0;
  std::size_t fileOrder = 0;  // its place among the file's lines
};
// The walls that prepareWalls found, in the order the folders were given;
// none without a lengths file.
std::vector<WallOnRoad> wallsOnRoad(const std::any& state);
std::string lengthsFileOf(const std::any& state);
int gatherWalls(const Invocation& call, const std::vector<FolderRun>& runs, const std::any& state,
                std::string& note);

}  // namespace twall
