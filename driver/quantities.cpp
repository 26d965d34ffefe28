// The quantities of the three tables as one list of values, and the two
// ways of writing that list: CSV in long form and JSON. Both writers walk
// the same list, so the two files always hold the same values.
#include "driver/quantities.h"

#include <string_view>
#include <vector>

#include "output/json.h"
#include "output/output_buffer.h"

namespace twall {

namespace {

// The items of a bar mark: its identity, size, count and lengths as the
// fabrication table prints them, then its masses as the mass table does.
struct FabricationItem {
  const char* item;
  const char* unit;
  std::string FabricationRowValues::*text;
  bool number;
};

const FabricationItem kFabricationItems[] = {
    {"form", "", &FabricationRowValues::form, false},
    {"diameter", "", &FabricationRowValues::diameter, false},
    {"count", "bars", &FabricationRowValues::count, true},
    {"length", "mm", &FabricationRowValues::length, true},
    {"L1", "mm", &FabricationRowValues::leg1, true},
    {"L2", "mm", &FabricationRowValues::leg2, true},
    {"L3", "mm", &FabricationRowValues::leg3, true},
};

struct MassItem {
  const char* item;
  const char* unit;
  std::string MassRowValues::*text;
};

const MassItem kMassItems[] = {
    {"unit_mass", "kg/m", &MassRowValues::unitMass},
    {"bar_mass", "kg", &MassRowValues::barMass},
    {"mass", "kg", &MassRowValues::rowMass},
};

// The concrete and formwork rows of the material table, from the top. The
// end formwork stands in the remarks column and is not in the total.
struct MaterialItem {
  const char* table;
  const char* row;
  const char* item;
  const char* unit;
  std::string MaterialValues::*text;
};

const MaterialItem kMaterialItems[] = {
    {"concrete", "stem", "volume", "m3", &MaterialValues::stemConcrete},
    {"concrete", "footing", "volume", "m3", &MaterialValues::footingConcrete},
    {"concrete", "total", "volume", "m3", &MaterialValues::concreteTotal},
    {"formwork", "stem", "area", "m2", &MaterialValues::stemFormwork},
    {"formwork", "footing", "area", "m2", &MaterialValues::footingFormwork},
    {"formwork", "end", "area", "m2", &MaterialValues::endFormwork},
    {"formwork", "total", "area", "m2", &MaterialValues::formworkTotal},
};

struct BaseCourseItem {
  const char* row;
  BaseCourseValues MaterialValues::*values;
};

const BaseCourseItem kBaseCourseItems[] = {
    {"levelling_concrete", &MaterialValues::levellingConcrete},
    {"crushed_stone", &MaterialValues::crushedStone},
};

// The number in a thickness remark: "t=10cm" gives "10".
std::string centimetres(std::string_view remark) {
  if (remark.substr(0, 2) == "t=") remark.remove_prefix(2);
  if (remark.size() >= 2 && remark.substr(remark.size() - 2) == "cm") {
    remark.remove_suffix(2);
  }
  return std::string(remark);
}

}  // namespace

std::vector<Quantity> quantityList(const SheetPass& pass) {
  std::vector<Quantity> out;
  for (int i = 1; i <= BarList::kEntries; ++i) {
    const std::size_t row = static_cast<std::size_t>(i - 1);
    const std::string& mark = pass.bars[i].mark;
    for (const FabricationItem& f : kFabricationItems) {
      out.push_back({"bars", mark, f.item, f.unit, pass.tables.fabrication[row].*f.text, f.number});
    }
    for (const MassItem& m : kMassItems) {
      out.push_back({"bars", mark, m.item, m.unit, pass.tables.mass[row].*m.text, true});
    }
  }
  const MaterialValues& material = pass.tables.material;
  for (const MaterialItem& m : kMaterialItems) {
    out.push_back({m.table, m.row, m.item, m.unit, material.*m.text, true});
  }
  // The rows the table names, smallest diameter first; a row without a name
  // holds no diameter and is left out.
  for (const SteelRowValues& steel : material.steel) {
    if (steel.diameter.empty()) continue;
    out.push_back({"steel", steel.diameter, "mass", "kg", steel.mass, true});
  }
  out.push_back({"steel", "total", "mass", "kg", material.steelTotal, true});
  for (const BaseCourseItem& b : kBaseCourseItems) {
    const BaseCourseValues& values = material.*b.values;
    out.push_back({"base_course", b.row, "area", "m2", values.area, true});
    out.push_back({"base_course", b.row, "thickness", "cm", centimetres(values.thickness), true});
  }
  return out;
}

namespace {

// A CSV field, quoted when it holds a separator, a quote or a line end.
void appendCsvField(std::string& out, std::string_view field) {
  if (field.find_first_of(",\"\r\n") == std::string_view::npos) {
    out += field;
    return;
  }
  out += '"';
  for (char c : field) {
    if (c == '"') out += '"';
    out += c;
  }
  out += '"';
}

// Whether a text is a number as JSON writes one: -?(0|[1-9][0-9]*)(.[0-9]+)?
// (the tables print no exponents).
bool isJsonNumber(std::string_view t) {
  std::size_t i = 0;
  auto digits = [&] {
    const std::size_t start = i;
    while (i < t.size() && t[i] >= '0' && t[i] <= '9') ++i;
    return i - start;
  };
  if (i < t.size() && t[i] == '-') ++i;
  const std::size_t start = i;
  const std::size_t whole = digits();
  if (whole == 0 || (whole > 1 && t[start] == '0')) return false;
  if (i < t.size() && t[i] == '.') {
    ++i;
    if (digits() == 0) return false;
  }
  return i == t.size();
}

}  // namespace

void appendJsonValue(std::string& out, const Quantity& q) {
  if (!q.number) return appendJsonString(out, q.value);
  // A cell that should hold a number but prints something else has no
  // number to give.
  out += isJsonNumber(q.value) ? q.value : std::string("null");
}

void appendCsvLine(std::string& out, std::initializer_list<std::string_view> fields) {
  bool first = true;
  for (std::string_view field : fields) {
    if (!first) out += ',';
    appendCsvField(out, field);
    first = false;
  }
  out += "\r\n";
}

std::string quantitiesCsv(const SheetPass& pass) {
  // The byte-order mark tells a spreadsheet on a Japanese system that the
  // file is UTF-8; CR LF is the line end of RFC 4180.
  std::string out = kCsvHead;
  out += "table,row,item,unit,value\r\n";
  for (const Quantity& q : quantityList(pass)) {
    appendCsvLine(out, {q.table, q.row, q.item, q.unit, q.value});
  }
  return out;
}

std::string quantitiesJson(const SheetPass& pass) { return quantitiesJson(quantityList(pass)); }

std::string quantitiesJson(const std::vector<Quantity>& values) {
  // Each table an object of its rows, each row on one line as an object of
  // its items, in the order of the CSV.
  std::string out = "{";
  for (std::size_t i = 0; i < values.size(); ++i) {
    const Quantity& q = values[i];
    const bool newTable = i == 0 || std::string_view(q.table) != values[i - 1].table;
    const bool newRow = newTable || q.row != values[i - 1].row;
    if (newTable) {
      out += i == 0 ? "\n  " : "}\n  },\n  ";
      appendJsonString(out, q.table);
      out += ": {\n    ";
    } else {
      out += newRow ? "},\n    " : ", ";
    }
    if (newRow) {
      appendJsonString(out, q.row);
      out += ": {";
    }
    appendJsonString(out, q.item);
    out += ": ";
    appendJsonValue(out, q);
  }
  out += "}\n  }\n}\n";
  return out;
}

int runQuantities(const Invocation& call) {
  std::string designText, layersText;
  if (!readInputFiles(call, designText, layersText)) return kExitNoInput;
  // The sheet is drawn in full, so that the size limits and both bounds
  // refuse a design here exactly as they do in the bare run.
  DrawOptions options;
  options.scale = call.scale();
  const SheetPass pass = countSheet(designText, layersText, kOutputLimit, options).pass;
  if (pass.refusal != Refusal::None) return refuseDesign(call, refusalMessage(pass.refusal));
  noteUnreadDesign(call, designText);
  if (call.report != nullptr) {
    // One wall of several: its values go into the one table of them all.
    call.report->product = quantityList(pass);
    return kExitOk;
  }
  const std::string bytes =
      call.value("--format", "csv") == "json" ? quantitiesJson(pass) : quantitiesCsv(pass);
  const std::string path = call.value("-o", "-");
  if (path == "-") return writeStandardOutput(call, bytes);
  if (!writeFileWhole(path, bytes)) {
    printLine(call.err, "twall quantities: cannot write " + path);
    return kExitCantCreate;
  }
  return kExitOk;
}

}  // namespace twall
