// The quantities of many walls in one table: each wall's values as its own
// table has them, and, given each wall's length, what the walls need for
// their lengths and the totals an estimator orders from. The sums are
// worked in exact decimals on the texts the tables print, so that a total
// is the sum of the printed per-metre values times the lengths, to the
// last digit and without rounding.
#include <algorithm>
#include <filesystem>
#include <optional>
#include <string_view>
#include <tuple>

#include "checker/fix.h"
#include "design/bar_list.h"
#include "design/rebar_rules.h"
#include "driver/files.h"
#include "driver/quantities.h"
#include "output/cp932.h"
#include "output/json.h"

namespace twall {

namespace {

// Integers of 128 bits: room for 38 digits, more than a product of a table
// value and a length and the sum of a road's walls will take.
__extension__ typedef __int128 Wide;
__extension__ typedef unsigned __int128 UnsignedWide;

// An exact decimal number: units of ten to the minus "places".
struct Decimal {
  Wide units = 0;
  int places = 0;
};

constexpr int kMostPlaces = 18;

// "-12.345", "0", "2.6": an optional minus, digits, and a point with
// digits. Nothing else is a number here.
std::optional<Decimal> readDecimal(std::string_view text) {
  Decimal d;
  std::size_t i = 0;
  const bool negative = !text.empty() && text[0] == '-';
  if (negative) ++i;
  bool digits = false, point = false;
  for (; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '.' && !point && digits) {
      point = true;
      digits = false;
      continue;
    }
    if (c < '0' || c > '9') return std::nullopt;
    if (__builtin_mul_overflow(d.units, 10, &d.units) ||
        __builtin_add_overflow(d.units, c - '0', &d.units)) {
      return std::nullopt;
    }
    digits = true;
    if (point && ++d.places > kMostPlaces) return std::nullopt;
  }
  if (!digits) return std::nullopt;
  if (negative) d.units = -d.units;
  return d;
}

std::optional<Decimal> times(const Decimal& a, const Decimal& b) {
  Decimal d;
  d.places = a.places + b.places;
  if (__builtin_mul_overflow(a.units, b.units, &d.units)) return std::nullopt;
  return d;
}

bool raise(Decimal& d, int places) {
  for (; d.places < places; ++d.places) {
    if (__builtin_mul_overflow(d.units, 10, &d.units)) return false;
  }
  return true;
}

std::optional<Decimal> plus(Decimal a, Decimal b) {
  const int places = std::max(a.places, b.places);
  if (!raise(a, places) || !raise(b, places)) return std::nullopt;
  Decimal d;
  d.places = places;
  if (__builtin_add_overflow(a.units, b.units, &d.units)) return std::nullopt;
  return d;
}

// Every digit of the number, less the zeros at the end of its fraction
// beyond "fewest" places: 71.248 × 12.5 is 890.600 when the table gives
// three places, 71.248 × 12.25 is 872.788.
std::string decimalText(const Decimal& d, int fewest) {
  const bool negative = d.units < 0;
  UnsignedWide u = negative ? -static_cast<UnsignedWide>(d.units) : static_cast<UnsignedWide>(d.units);
  std::string digits;
  do {
    digits.insert(digits.begin(), static_cast<char>('0' + static_cast<int>(u % 10)));
    u /= 10;
  } while (u != 0);
  if (digits.size() <= static_cast<std::size_t>(d.places)) {
    digits.insert(0, static_cast<std::size_t>(d.places) + 1 - digits.size(), '0');
  }
  int places = d.places;
  while (places > fewest && digits.back() == '0') {
    digits.pop_back();
    --places;
  }
  if (places > 0) digits.insert(digits.size() - static_cast<std::size_t>(places), ".");
  return (negative && d.units != 0 ? "-" : "") + digits;
}

int placesOf(std::string_view text) {
  const std::size_t point = text.find('.');
  return point == std::string_view::npos ? 0 : static_cast<int>(text.size() - point - 1);
}

// The values that grow with the wall's length and that an estimator
// orders: concrete, formwork, steel by diameter and the base course. The
// end formwork is the area of one end face of the wall, not a quantity per
// metre, and the bar counts per metre are not the bars of a wall of some
// length (its ends add one), so neither is among them.
bool growsWithLength(const Quantity& q) {
  const std::string_view table(q.table);
  if (table == "concrete" || table == "steel") return true;
  if (table == "formwork") return q.row != "end";
  return table == "base_course" && std::string_view(q.item) == "area";
}

// Where a value that grows with the length stands among the totals: the
// order of the material table, the steel smallest diameter first.
int totalsPlace(const Quantity& q) {
  const std::string_view table(q.table);
  constexpr int kSteel = 10;
  if (table == "concrete") return q.row == "stem" ? 0 : q.row == "footing" ? 1 : 2;
  if (table == "formwork") return q.row == "stem" ? 3 : q.row == "footing" ? 4 : 5;
  if (table == "steel") {
    for (std::size_t i = 0; i < kBarDiameters.size(); ++i) {
      if (q.row == diameterText(kBarDiameters[i].diameter)) return kSteel + static_cast<int>(i);
    }
    return kSteel + static_cast<int>(kBarDiameters.size()) + (q.row == "total" ? 1 : 0);
  }
  return 100 + (q.row == "levelling_concrete" ? 0 : 1);
}

// The lengths of the walls, in the order the folders were given.
struct WallLengths {
  std::string file;  // "" when no lengths were given
  std::vector<std::string> texts;
  std::vector<Decimal> lengths;
  std::vector<WallOnRoad> road;
};

// The fields of one line of the lengths file: separated by commas, blanks
// around them dropped, a field in double quotes as RFC 4180 has it.
std::optional<std::vector<std::string>> csvFields(std::string_view line) {
  std::vector<std::string> fields;
  std::size_t i = 0;
  for (;;) {
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
    std::string field;
    if (i < line.size() && line[i] == '"') {
      for (++i;; ++i) {
        if (i >= line.size()) return std::nullopt;
        if (line[i] == '"') {
          if (i + 1 < line.size() && line[i + 1] == '"') {
            field += '"';
            ++i;
            continue;
          }
          ++i;
          break;
        }
        field += line[i];
      }
      while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
    } else {
      const std::size_t end = std::min(line.find(',', i), line.size());
      field = std::string(line.substr(i, end - i));
      while (!field.empty() && (field.back() == ' ' || field.back() == '\t')) field.pop_back();
      i = end;
    }
    fields.push_back(field);
    if (i >= line.size()) return fields;
    if (line[i] != ',') return std::nullopt;
    ++i;
  }
}

// A length in metres: digits with at most six decimals, from 0 to 1000000.
std::optional<Decimal> readLength(const std::string& text) {
  if (text.empty() || text[0] == '-' || placesOf(text) > 6) return std::nullopt;
  const std::optional<Decimal> d = readDecimal(text);
  Decimal most{1000000, 0};
  if (!d || !raise(most, d->places) || d->units > most.units) return std::nullopt;
  return d;
}

// The same folder however it is written: walls/a, walls/a/, ./walls/a and
// its absolute path, after links.
std::string folderKey(const std::filesystem::path& path) {
  std::error_code error;
  std::filesystem::path canonical = std::filesystem::weakly_canonical(path, error);
  if (error) canonical = std::filesystem::absolute(path, error).lexically_normal();
  std::string key = canonical.generic_string();
  while (key.size() > 1 && key.back() == '/') key.pop_back();
  return key;
}

// A station along the road in metres: an optional minus, digits with at
// most six decimals, from -1000000 to 1000000.
std::optional<Decimal> readStation(const std::string& text) {
  const bool negative = !text.empty() && text[0] == '-';
  const std::optional<Decimal> d = readLength(negative ? text.substr(1) : text);
  if (!d) return std::nullopt;
  return Decimal{negative ? -d->units : d->units, d->places};
}

// The nearest double: one division of two exact numbers (at most six places).
double metresOf(const Decimal& d) {
  double scale = 1;
  for (int i = 0; i < d.places; ++i) scale *= 10;
  return static_cast<double>(d.units) / scale;
}

int lengthsRefused(const Invocation& call, const std::string& why) {
  printLine(call.err, "twall " + call.command + ": " + why);
  return kExitNoInput;
}

// The lengths file's text in UTF-8, as the folders on the command line are
// named, from the ways a spreadsheet in Japan saves a CSV: a byte-order mark
// says UTF-8 or UTF-16 (little or big end first); without one, text that is
// well-formed UTF-8 is UTF-8, and any other is cp932, as Excel saves a CSV on
// a Japanese system. False when it is none of them, with why in "why".
bool lengthsText(const std::string& file, std::string_view bytes, std::string& text,
                 std::string& why) {
  const std::string readAs =
      "; a lengths file is read as UTF-8, cp932 (Shift_JIS) or UTF-16 with a byte-order mark";
  auto lineOf = [&](std::size_t at) {
    return std::to_string(1 + std::count(bytes.begin(), bytes.begin() + static_cast<long>(at), '\n'));
  };
  auto starts = [&](std::string_view mark) { return bytes.substr(0, mark.size()) == mark; };
  if (starts(std::string_view("\xFF\xFE\0\0", 4)) || starts(std::string_view("\0\0\xFE\xFF", 4))) {
    why = file + " is UTF-32" + readAs;
    return false;
  }
  for (const auto& [mark, little, name] : {std::tuple<std::string_view, bool, const char*>{
                                               "\xFF\xFE", true, "UTF-16LE"},
                                           {"\xFE\xFF", false, "UTF-16BE"}}) {
    if (!starts(mark)) continue;
    if (utf16UnitsToUtf8(bytes.substr(2), little, text)) return true;
    why = file + " is not " + name + " text, though it begins with a " + name + " byte-order mark" +
          readAs;
    return false;
  }
  if (starts(kCsvHead)) {
    bytes.remove_prefix(sizeof kCsvHead - 1);
    if (const std::size_t wrong = firstNonUtf8(bytes); wrong != std::string_view::npos) {
      why = file + ":" + lineOf(wrong) + ": not UTF-8, though the file begins with a UTF-8 byte-order mark" +
            readAs;
      return false;
    }
    text = bytes;
    return true;
  }
  // Text has no zero bytes; UTF-16 has one beside every ASCII character.
  if (bytes.find('\0') != std::string_view::npos) {
    why = file + " holds zero bytes, as UTF-16 without a byte-order mark does" + readAs;
    return false;
  }
  if (isUtf8(bytes)) {
    text = bytes;
    return true;
  }
  const std::size_t wrong = firstNonCp932(bytes);
  if (wrong != std::string_view::npos) {
    why = file + ":" + lineOf(wrong) + ": neither UTF-8 nor cp932 text" + readAs;
    return false;
  }
  text = cp932ToUtf8(bytes);
  return true;
}

}  // namespace

int prepareWalls(const Invocation& call, std::any& state) {
  WallLengths lengths;
  if (!call.has("--length")) {
    state = lengths;
    return kExitOk;
  }
  lengths.file = call.value("--length", "");
  std::string bytes, text, why;
  const InputStatus status = readInputFile(lengths.file, bytes);
  if (status != InputStatus::Read) {
    return lengthsRefused(call, "cannot read " + lengths.file + ": " + inputStatusText(status));
  }
  if (!lengthsText(lengths.file, bytes, text, why)) return lengthsRefused(call, why);
  bytes = std::string();
  // A wall's folder in the file is taken from the file's own folder, so
  // that the file travels with the project.
  const std::filesystem::path base = std::filesystem::path(lengths.file).parent_path();
  struct Entry {
    std::string key;
    std::string length;
    int line;
    std::string station;  // "" where the line gives none
  };
  std::vector<Entry> entries;
  std::size_t start = 0;
  for (int number = 1; start < text.size(); ++number) {
    std::size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::string_view line(text.data() + start, end - start);
    start = end + 1;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (line.find_first_not_of(" \t") == std::string_view::npos) continue;
    const std::string at = lengths.file + ":" + std::to_string(number) + ": ";
    const auto fields = csvFields(line);
    // A third field, where the wall starts along the road, may follow.
    if (!fields || fields->size() < 2 || fields->size() > 3 || (*fields)[0].empty()) {
      return lengthsRefused(call, at + "a line is a wall's folder and its length in metres, "
                                       "as walls/a,12.5");
    }
    if (entries.empty() && (*fields)[0] == "wall" && (*fields)[1] == "length_m" &&
        (fields->size() == 2 || (*fields)[2] == "station_m")) {
      continue;
    }
    const std::string& wall = (*fields)[0];
    if (!readLength((*fields)[1])) {
      return lengthsRefused(call, at + "the length of " + wall +
                                       " is not a number of metres from 0 to 1000000 with at "
                                       "most six decimals: \"" + (*fields)[1] + "\"");
    }
    const std::string station = fields->size() == 3 ? (*fields)[2] : std::string();
    if (!station.empty() && !readStation(station)) {
      return lengthsRefused(call, at + "the station of " + wall +
                                       " is not a number of metres from -1000000 to 1000000 "
                                       "with at most six decimals: \"" + station + "\"");
    }
    const std::filesystem::path path(wall);
    const std::string key = folderKey(path.is_absolute() ? path : base / path);
    for (const Entry& e : entries) {
      if (e.key == key) {
        return lengthsRefused(call, at + wall + " has its length already on line " +
                                         std::to_string(e.line));
      }
    }
    entries.push_back({key, (*fields)[1], number, station});
  }
  const std::string baseKey = folderKey(base.empty() ? std::filesystem::path(".") : base);
  std::vector<std::string> missing;
  for (const std::string& dir : call.dirs) {
    const std::string key = folderKey(dir);
    const auto found = std::find_if(entries.begin(), entries.end(),
                                    [&](const Entry& e) { return e.key == key; });
    if (found == entries.end()) {
      missing.push_back(dir);
      continue;
    }
    lengths.texts.push_back(found->length);
    lengths.lengths.push_back(*readLength(found->length));
    WallOnRoad wall;
    // The wall is known by its folder as seen from the lengths file's.
    wall.name = std::filesystem::path(key).lexically_relative(baseKey).generic_string();
    if (wall.name.empty() || wall.name == ".") wall.name = std::filesystem::path(key).filename().generic_string();
    wall.lengthMetres = metresOf(lengths.lengths.back());
    wall.stationGiven = !found->station.empty();
    if (wall.stationGiven) wall.stationMetres = metresOf(*readStation(found->station));
    wall.fileOrder = static_cast<std::size_t>(found - entries.begin());
    lengths.road.push_back(wall);
  }
  if (!missing.empty()) {
    for (const std::string& dir : missing) {
      printLine(call.err, "twall " + call.command + ": " + lengths.file + " gives no length for " + dir);
    }
    return kExitNoInput;
  }
  state = lengths;
  return kExitOk;
}

std::vector<WallOnRoad> wallsOnRoad(const std::any& state) {
  const auto* lengths = std::any_cast<WallLengths>(&state);
  return lengths == nullptr ? std::vector<WallOnRoad>() : lengths->road;
}

std::string lengthsFileOf(const std::any& state) {
  const auto* lengths = std::any_cast<WallLengths>(&state);
  return lengths == nullptr ? std::string() : lengths->file;
}

namespace {

// One total: the sum of what the counted walls need for their lengths.
struct Total {
  const Quantity* first;  // names the value and gives its places
  std::optional<Decimal> sum;
};

// A wall's values that grow with its length, each times the length; a
// value that is not a number has none.
std::vector<std::pair<const Quantity*, std::optional<Decimal>>> forLength(
    const std::vector<Quantity>& values, const Decimal& length) {
  std::vector<std::pair<const Quantity*, std::optional<Decimal>>> out;
  for (const Quantity& q : values) {
    if (!growsWithLength(q)) continue;
    const std::optional<Decimal> value = readDecimal(q.value);
    out.emplace_back(&q, value ? times(*value, length) : std::nullopt);
  }
  return out;
}

std::string dotted(const Quantity& q) { return std::string(q.table) + "." + q.row; }

std::string amountText(const Quantity& q, const std::optional<Decimal>& d) {
  return d ? decimalText(*d, placesOf(q.value)) : std::string();
}

void appendJsonAmount(std::string& out, const Quantity& q, const std::optional<Decimal>& d) {
  out += d ? decimalText(*d, placesOf(q.value)) : std::string("null");
}

// The values of a list of (value, amount) as the one-folder JSON has them:
// tables → rows → items.
void appendJsonAmounts(std::string& out,
                       const std::vector<std::pair<const Quantity*, std::optional<Decimal>>>& amounts,
                       const std::string& indent) {
  out += "{";
  for (std::size_t i = 0; i < amounts.size(); ++i) {
    const Quantity& q = *amounts[i].first;
    const bool newTable = i == 0 || std::string_view(q.table) != amounts[i - 1].first->table;
    const bool newRow = newTable || q.row != amounts[i - 1].first->row;
    if (newTable) {
      out += i == 0 ? "\n" + indent + "  " : "}\n" + indent + "  },\n" + indent + "  ";
      appendJsonString(out, q.table);
      out += ": {\n" + indent + "    ";
    } else {
      out += newRow ? "},\n" + indent + "    " : ", ";
    }
    if (newRow) {
      appendJsonString(out, q.row);
      out += ": {";
    }
    appendJsonString(out, q.item);
    out += ": ";
    appendJsonAmount(out, q, amounts[i].second);
  }
  out += amounts.empty() ? "}" : "}\n" + indent + "  }\n" + indent + "}";
}

std::string indented(const std::string& document, const std::string& indent) {
  std::string out;
  for (std::size_t i = 0; i < document.size(); ++i) {
    out += document[i];
    if (document[i] == '\n' && i + 1 < document.size()) out += indent;
  }
  while (!out.empty() && out.back() == '\n') out.pop_back();
  return out;
}

// The first line a folder's run printed: why it has no table.
std::string messageOf(const FolderRun& run) {
  const std::string own = "twall quantities: ";
  std::string line = run.err.substr(0, run.err.find('\n'));
  if (line.rfind(own, 0) == 0) line.erase(0, own.size());
  return line;
}

}  // namespace

int gatherWalls(const Invocation& call, const std::vector<FolderRun>& runs, const std::any& state,
                std::string& note) {
  const WallLengths& lengths = std::any_cast<const WallLengths&>(state);
  const bool withLengths = !lengths.file.empty();
  static const std::vector<Quantity> kNone;
  auto valuesOf = [&](const FolderRun& run) -> const std::vector<Quantity>& {
    const auto* values = std::any_cast<std::vector<Quantity>>(&run.report.product);
    return run.status == kExitOk && values != nullptr ? *values : kNone;
  };
  auto counted = [&](const FolderRun& run) {
    return run.status == kExitOk && run.report.product.has_value();
  };

  // The totals: every value that grows with the length, of every counted wall.
  std::vector<Total> totals;
  std::vector<std::string> notCounted;
  std::optional<Decimal> totalLength = Decimal{};
  std::size_t countedWalls = 0;
  if (withLengths) {
    std::vector<std::pair<int, Total>> placed;
    for (std::size_t w = 0; w < runs.size(); ++w) {
      if (!counted(runs[w])) {
        notCounted.push_back(runs[w].dir);
        continue;
      }
      ++countedWalls;
      totalLength = totalLength ? plus(*totalLength, lengths.lengths[w]) : std::nullopt;
      for (const auto& value : forLength(valuesOf(runs[w]), lengths.lengths[w])) {
        const Quantity* q = value.first;
        const std::optional<Decimal>& amount = value.second;
        const int place = totalsPlace(*q);
        auto at = std::find_if(placed.begin(), placed.end(), [&](const auto& p) {
          return p.first == place && p.second.first->row == q->row;
        });
        if (at == placed.end()) {
          placed.push_back({place, {q, Decimal{}}});
          at = placed.end() - 1;
        }
        std::optional<Decimal>& sum = at->second.sum;
        sum = sum && amount ? plus(*sum, *amount) : std::nullopt;
      }
    }
    std::stable_sort(placed.begin(), placed.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& p : placed) totals.push_back(p.second);
  }

  std::string out;
  if (call.value("--format", "csv") == "json") {
    out = "{\n  \"walls\": [";
    for (std::size_t w = 0; w < runs.size(); ++w) {
      const FolderRun& run = runs[w];
      out += w == 0 ? "\n    {\"wall\": " : ",\n    {\"wall\": ";
      appendJsonString(out, asUtf8(run.dir));
      out += ", \"status\": " + std::to_string(run.status);
      if (!counted(run)) {
        out += ", \"message\": ";
        appendJsonString(out, messageOf(run));
      }
      if (withLengths) out += ", \"length_m\": " + lengths.texts[w];
      out += ",\n     \"quantities\": ";
      out += counted(run) ? indented(quantitiesJson(valuesOf(run)), "     ") : "null";
      if (withLengths) {
        out += ",\n     \"for_length\": ";
        if (counted(run)) {
          appendJsonAmounts(out, forLength(valuesOf(run), lengths.lengths[w]), "     ");
        } else {
          out += "null";
        }
      }
      out += "}";
    }
    out += runs.empty() ? "],\n  \"totals\": " : "\n  ],\n  \"totals\": ";
    if (!withLengths) {
      out += "null\n}\n";
    } else {
      out += "{\"length_m\": ";
      out += totalLength ? decimalText(*totalLength, 0) : "null";
      out += ", \"counted\": " + std::to_string(countedWalls) + ", \"not_counted\": [";
      for (std::size_t i = 0; i < notCounted.size(); ++i) {
        if (i > 0) out += ", ";
        appendJsonString(out, asUtf8(notCounted[i]));
      }
      out += "],\n    \"quantities\": ";
      std::vector<std::pair<const Quantity*, std::optional<Decimal>>> amounts;
      for (const Total& t : totals) amounts.emplace_back(t.first, t.sum);
      appendJsonAmounts(out, amounts, "    ");
      out += "}\n}\n";
    }
  } else {
    out = kCsvHead;
    out += "wall,table,row,item,unit,value\r\n";
    for (std::size_t w = 0; w < runs.size(); ++w) {
      const FolderRun& run = runs[w];
      const std::string dir = asUtf8(run.dir);
      appendCsvLine(out, {dir, "wall", "", "status", "", std::to_string(run.status)});
      if (!counted(run)) appendCsvLine(out, {dir, "wall", "", "message", "", messageOf(run)});
      if (withLengths) appendCsvLine(out, {dir, "wall", "", "length", "m", lengths.texts[w]});
      for (const Quantity& q : valuesOf(run)) {
        appendCsvLine(out, {dir, q.table, q.row, q.item, q.unit, q.value});
      }
      if (!withLengths || !counted(run)) continue;
      for (const auto& [q, amount] : forLength(valuesOf(run), lengths.lengths[w])) {
        appendCsvLine(out, {dir, "for_length", dotted(*q), q->item, q->unit, amountText(*q, amount)});
      }
    }
    if (withLengths) {
      appendCsvLine(out, {"", "total", "wall", "length", "m",
                          totalLength ? decimalText(*totalLength, 0) : std::string()});
      appendCsvLine(out, {"", "total", "wall", "counted", "", std::to_string(countedWalls)});
      for (const std::string& dir : notCounted) {
        appendCsvLine(out, {"", "total", "wall", "not_counted", "", asUtf8(dir)});
      }
      for (const Total& t : totals) {
        appendCsvLine(out, {"", "total", dotted(*t.first), t.first->item, t.first->unit,
                            amountText(*t.first, t.sum)});
      }
    }
  }

  if (!withLengths) {
    note = "no totals without the walls' lengths: --length FILE, a CSV of wall,length_m, gives them";
  } else if (!notCounted.empty()) {
    note = "the totals are of " + std::to_string(countedWalls) + (countedWalls == 1 ? " wall" : " walls") +
           " and leave out " + std::to_string(notCounted.size()) +
           (notCounted.size() == 1 ? " that has no table" : " that have no table");
  } else {
    note = countedWalls == 1 ? std::string("the totals are of the one wall")
                             : "the totals are of all " + std::to_string(countedWalls) + " walls";
  }

  const std::string path = call.value("-o", "-");
  if (path == "-") return writeStandardOutput(call, out);
  if (!writeFileWhole(path, out)) {
    printLine(call.err, "twall quantities: cannot write " + path);
    return kExitCantCreate;
  }
  return kExitOk;
}

}  // namespace twall
