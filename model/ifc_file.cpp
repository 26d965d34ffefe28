// One writer of STEP lines over one string: each entity is its name and its
// attributes in the order of its definition, numbered as it is written.
#include "model/ifc_file.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "output/number_format.h"

namespace twall {

// One square millimetre of steel over one metre is 1e-6 m3, or 0.00785 kg, so kilograms per metre
// divided by that give mm2. A bar of 1.56 kg/m comes to about 198.7 mm2.
double barSectionArea(double unitMass) { return unitMass / 0.00785; }

namespace {

// A real as STEP writes it: always a decimal point, an upper-case exponent.
void appendReal(std::string& out, double v) {
  // STEP has no notation for infinity or NaN, so either is written as 0.
  if (!std::isfinite(v)) v = 0;
  char buf[40];
  char* end = formatShortest(buf, v);
  std::string_view text(buf, static_cast<std::size_t>(end - buf));
  const std::size_t e = text.find('e');
  // With no exponent e is npos and the mantissa is the whole text. The point is added to the
  // mantissa, before the exponent: "5" becomes "5." and "1e-05" becomes "1.E-05".
  std::string_view mantissa = text.substr(0, e);
  out += mantissa;
  if (mantissa.find('.') == std::string_view::npos) out += '.';
  if (e != std::string_view::npos) {
    out += 'E';
    out += text.substr(e + 1);
  }
}

// A STEP string: quotes and backslashes doubled, every character beyond
// ASCII as \X2\ and its UTF-16 code units in hex.
void appendString(std::string& out, std::string_view utf8) {
  static const char kHex[] = "0123456789ABCDEF";
  out += '\'';
  std::size_t i = 0;
  while (i < utf8.size()) {
    const unsigned char c = static_cast<unsigned char>(utf8[i]);
    if (c < 0x80) {
      // An apostrophe would end the string and a backslash would start a control sequence, so each
      // goes out twice.
      if (c == '\'' || c == '\\') out += static_cast<char>(c);
      out += static_cast<char>(c);
      ++i;
      continue;
    }
    out += "\\X2\\";
    while (i < utf8.size() && static_cast<unsigned char>(utf8[i]) >= 0x80) {
      const unsigned char b = static_cast<unsigned char>(utf8[i]);
      // The lead byte tells how many bytes the character takes. A continuation byte met here has
      // no lead, so it counts as one byte and becomes the replacement character U+FFFD.
      const int n = b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : b >= 0xC0 ? 2 : 1;
      // The mask keeps the payload of the lead byte: five bits for two bytes, four for three,
      // three for four. 壁 is E5 A3 81, which gives 5, then 0x163, then 0x58C1.
      std::uint32_t cp = n == 1 ? 0xFFFDu : static_cast<std::uint32_t>(b & (0x7F >> n));
      for (int k = 1; k < n && i + static_cast<std::size_t>(k) < utf8.size(); ++k) {
        cp = (cp << 6) | (static_cast<unsigned char>(utf8[i + static_cast<std::size_t>(k)]) & 0x3F);
      }
      // A sequence cut off by the end of the text can carry i past the size; both loops compare
      // with "less than", so they still stop.
      i += static_cast<std::size_t>(n);
      std::uint32_t units[2] = {cp, 0};
      int count = 1;
      // Beyond the 16-bit range the code point is split into a surrogate pair: U+1F600 leaves
      // 0xF600 after the subtraction and is written as D83D DE00.
      if (cp >= 0x10000) {
        units[0] = 0xD800 + ((cp - 0x10000) >> 10);
        units[1] = 0xDC00 + ((cp - 0x10000) & 0x3FF);
        count = 2;
      }
      for (int u = 0; u < count; ++u) {
        // Always four digits, leading zeros included, so é is 00E9.
        for (int shift = 12; shift >= 0; shift -= 4) out += kHex[(units[u] >> shift) & 0xF];
      }
    }
    out += "\\X0\\";
  }
  out += '\'';
}

// The 128 bits of an identifier: two 64-bit hashes of who owns the object
// (a wall's name, the project's) and of what the object is in it, each
// stirred so that names one character apart give unrelated bits.
std::uint64_t mixed(std::uint64_t z) {
  z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
  z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
  return z ^ (z >> 31);
}

std::uint64_t hashOf(std::uint64_t h, std::string_view owner, std::string_view what) {
  for (const char c : owner) h = (h ^ static_cast<unsigned char>(c)) * 0x100000001b3ull;
  h = (h ^ 0x1Fu) * 0x100000001b3ull;  // between the two, so "a"+"bc" is not "ab"+"c"
  for (const char c : what) h = (h ^ static_cast<unsigned char>(c)) * 0x100000001b3ull;
  return mixed(h);
}

class StepWriter {
 public:
  explicit StepWriter(std::string& out) : out_(out) {}

  // The object identifiers that follow belong to "owner".
  void own(std::string_view owner) { owner_ = owner; }

  // Starts entity #n with its name; returns n.
  long long begin(const char* name) {
    // Counting up before writing makes the first entity #1, which leaves 0 free to mean "no
    // entity" in placement and for a mark's shape.
    ++last_;
    out_ += '#';
    appendInteger(last_);
    out_ += '=';
    out_ += name;
    out_ += '(';
    first_ = true;
    return last_;
  }
  void end() { out_ += ");\n"; }

  void ref(long long n) { comma(); out_ += '#'; appendInteger(n); }
  void refOrUnset(long long n) { if (n != 0) ref(n); else unset(); }
  void unset() { comma(); out_ += '$'; }
  void derived() { comma(); out_ += '*'; }
  void real(double v) { comma(); appendReal(out_, v); }
  void integer(long long v) { comma(); appendInteger(v); }
  void text(std::string_view s) { comma(); appendString(out_, s); }
  void enumeration(const char* e) { comma(); out_ += '.'; out_ += e; out_ += '.'; }
  void typed(const char* type, std::string_view s) {
    comma(); out_ += type; out_ += '('; appendString(out_, s); out_ += ')';
  }
  void typedReal(const char* type, double v) {
    comma(); out_ += type; out_ += '('; appendReal(out_, v); out_ += ')';
  }
  void typedReals(const char* type, const std::vector<double>& list) {
    comma();
    out_ += '(';
    for (std::size_t i = 0; i < list.size(); ++i) {
      if (i != 0) out_ += ',';
      out_ += type;
      out_ += '(';
      appendReal(out_, list[i]);
      out_ += ')';
    }
    out_ += ')';
  }
  void refs(const std::vector<long long>& list) {
    comma();
    out_ += '(';
    for (std::size_t i = 0; i < list.size(); ++i) {
      if (i != 0) out_ += ',';
      out_ += '#';
      appendInteger(list[i]);
    }
    out_ += ')';
  }
  void reals(std::initializer_list<double> list) {
    comma();
    out_ += '(';
    bool first = true;
    for (const double v : list) {
      if (!first) out_ += ',';
      first = false;
      appendReal(out_, v);
    }
    out_ += ')';
  }
  // A globally unique identifier of the object "what" of the owner: 128
  // bits in the 22 characters of the format's own base 64.
  void guid(std::string_view what) {
    static const char kDigits[] =
        "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz_$";
    const std::uint64_t hi = hashOf(0xcbf29ce484222325ull, owner_, what);
    const std::uint64_t lo = hashOf(0x84222325cbf29ce4ull, owner_, what);
    char id[22];
    id[0] = kDigits[hi >> 62];
    for (int i = 1; i < 22; ++i) {
      const int bit = 126 - 6 * i;  // the lowest bit of this digit
      std::uint64_t v;
      if (bit >= 64) {
        v = hi >> (bit - 64);
      } else if (bit + 6 <= 64) {
        v = lo >> bit;
      } else {
        v = (lo >> bit) | (hi << (64 - bit));
      }
      id[i] = kDigits[v & 63];
    }
    comma();
    out_ += '\'';
    out_.append(id, sizeof id);
    out_ += '\'';
  }

 private:
  void comma() {
    if (!first_) out_ += ',';
    first_ = false;
  }
  void appendInteger(long long v) {
    char buf[24];
    out_.append(buf, static_cast<std::size_t>(formatInteger(buf, v) - buf));
  }

  std::string& out_;
  long long last_ = 0;
  bool first_ = true;
  std::string owner_;
};

long long point3(StepWriter& w, double x, double y, double z) {
  const long long n = w.begin("IFCCARTESIANPOINT");
  w.reals({x, y, z});
  w.end();
  return n;
}

long long direction(StepWriter& w, double x, double y, double z) {
  const long long n = w.begin("IFCDIRECTION");
  w.reals({x, y, z});
  w.end();
  return n;
}

long long placement(StepWriter& w, long long relativeTo, long long at) {
  const long long axes = w.begin("IFCAXIS2PLACEMENT3D");
  w.ref(at);
  w.unset();
  w.unset();
  w.end();
  const long long n = w.begin("IFCLOCALPLACEMENT");
  w.refOrUnset(relativeTo);
  w.ref(axes);
  w.end();
  return n;
}

// The kind must name the sort of geometry that the item is. The result is the number of the
// product shape, which any number of products can refer to.
long long bodyShape(StepWriter& w, long long context, const char* kind, long long item) {
  const long long rep = w.begin("IFCSHAPEREPRESENTATION");
  w.ref(context);
  w.text("Body");
  w.text(kind);
  w.refs({item});
  w.end();
  const long long shape = w.begin("IFCPRODUCTDEFINITIONSHAPE");
  w.unset();
  w.unset();
  w.refs({rep});
  w.end();
  return shape;
}

// A block's rectangle extruded over "length" of wall: the profile stands in
// the plane across the wall and is swept along it, from the end back to y = 0.
long long concreteBlock(StepWriter& w, long long context, const ConcreteBlock& b, double length) {
  std::vector<long long> corners;
  for (const auto& c : {std::pair{b.x0, b.z0}, {b.x1, b.z0}, {b.x1, b.z1}, {b.x0, b.z1}}) {
    const long long n = w.begin("IFCCARTESIANPOINT");
    w.reals({c.first, c.second});
    w.end();
    corners.push_back(n);
  }
  corners.push_back(corners.front());
  const long long outline = w.begin("IFCPOLYLINE");
  w.refs(corners);
  w.end();
  const long long profile = w.begin("IFCARBITRARYCLOSEDPROFILEDEF");
  w.enumeration("AREA");
  w.unset();
  w.ref(outline);
  w.end();
  // Profile x across the wall, profile y up.
  const long long origin = point3(w, 0, length, 0);
  const long long down = direction(w, 0, -1, 0);
  const long long across = direction(w, 1, 0, 0);
  const long long axes = w.begin("IFCAXIS2PLACEMENT3D");
  w.ref(origin);
  w.ref(down);
  w.ref(across);
  w.end();
  const long long sweep = direction(w, 0, 0, 1);
  const long long solid = w.begin("IFCEXTRUDEDAREASOLID");
  w.ref(profile);
  w.ref(axes);
  w.ref(sweep);
  w.real(length);
  w.end();
  return bodyShape(w, context, "SweptSolid", solid);
}

// A relationship of one object to many: "oneFirst" where the definition
// lists the one before the many.
long long relation(StepWriter& w, std::string_view what, const char* name, long long one,
                   const std::vector<long long>& many, bool oneFirst) {
  const long long n = w.begin(name);
  w.guid(what);
  w.unset();
  w.unset();
  w.unset();
  if (oneFirst) {
    w.ref(one);
    w.refs(many);
  } else {
    w.refs(many);
    w.ref(one);
  }
  w.end();
  return n;
}

long long quantitySet(StepWriter& w, std::string_view what, const char* name,
                      const std::vector<long long>& quantities, const std::vector<long long>& objects) {
  const long long set = w.begin("IFCELEMENTQUANTITY");
  w.guid(what);
  w.unset();
  w.text(name);
  w.unset();
  w.unset();
  w.refs(quantities);
  w.end();
  return relation(w, std::string(what) + " of", "IFCRELDEFINESBYPROPERTIES", set, objects, false);
}

long long quantity(StepWriter& w, const char* entity, const char* name, double value) {
  const long long n = w.begin(entity);
  w.text(name);
  w.unset();
  w.unset();
  w.real(value);
  w.unset();
  w.end();
  return n;
}

long long property(StepWriter& w, const char* name, const char* type, std::string_view value) {
  const long long n = w.begin("IFCPROPERTYSINGLEVALUE");
  w.text(name);
  w.unset();
  w.typed(type, value);
  w.unset();
  w.end();
  return n;
}

long long measuredProperty(StepWriter& w, const char* name, const char* measure, double value) {
  const long long n = w.begin("IFCPROPERTYSINGLEVALUE");
  w.text(name);
  w.unset();
  w.typedReal(measure, value);
  w.unset();
  w.end();
  return n;
}

long long propertySet(StepWriter& w, std::string_view what, const char* name,
                      const std::vector<long long>& values) {
  const long long props = w.begin("IFCPROPERTYSET");
  w.guid(what);
  w.unset();
  w.text(name);
  w.unset();
  w.refs(values);
  w.end();
  return props;
}

long long material(StepWriter& w, std::string_view name, const char* category) {
  const long long n = w.begin("IFCMATERIAL");
  w.text(name);
  w.unset();
  w.text(category);
  w.end();
  return n;
}

const char* roleName(BarRole role) {
  switch (role) {
    case BarRole::Main: return "MAIN";
    // USERDEFINED needs the object type to say what is meant, so writeIfcFile writes
    // "DISTRIBUTION" there for the same role.
    case BarRole::Distribution: return "USERDEFINED";
    case BarRole::Tie: return "LIGATURE";
  }
  return "MAIN";
}

// The stem holds the bars of the stem's marks and its ties, the footing
// the rest.
bool inTheStem(int index) { return index <= kW5 || index == kS1; }

double tableNumber(const std::string& text) { return std::strtod(text.c_str(), nullptr); }

// A table's value per metre times a length of at most six decimals, m: the
// exact product of the two decimals, to the nearest double, so that 1.120 m3
// over 12.5 m is 14 and not a last bit beside it.
double timesLength(const std::string& perMetre, double metres) {
  __extension__ typedef __int128 Wide;
  Wide units = 0;
  int places = 0;
  bool point = false, digits = false;
  const bool negative = !perMetre.empty() && perMetre[0] == '-';
  for (std::size_t i = negative ? 1 : 0; i < perMetre.size(); ++i) {
    const char c = perMetre[i];
    if (c == '.' && !point) {
      point = true;
      continue;
    }
    if (c < '0' || c > '9' || places > 12 || units > 1000000000000LL) {
      return tableNumber(perMetre) * metres;
    }
    units = units * 10 + (c - '0');
    digits = true;
    if (point) ++places;
  }
  if (!digits || !(metres >= 0 && metres <= 1e6)) return tableNumber(perMetre) * metres;
  const Wide micro = static_cast<Wide>(std::llround(metres * 1e6));
  double scale = 1e6;
  for (int i = 0; i < places; ++i) scale *= 10;
  const double product = static_cast<double>(units * micro) / scale;
  return negative ? -product : product;
}

// The legs of a bar form as the fabrication table prints them: L1, L2, L3
// up to the last that is not 0.
std::vector<double> bendingLegs(const FabricationRowValues& row) {
  std::vector<double> legs = {tableNumber(row.leg1), tableNumber(row.leg2), tableNumber(row.leg3)};
  while (!legs.empty() && legs.back() == 0) legs.pop_back();
  return legs;
}

// How far a bar laid at "at" reaches along the wall, mm: the two ends of
// its disk. The disk stands square to the bar, so beside a piece that does
// not run along the wall it reaches up to a radius past the centre line; a
// piece along the wall ends flat at its end.
struct Reach {
  double from = 0;
  double to = 0;
};

Reach reachAlongTheWall(const MarkBars& m, const Point3& at) {
  const std::vector<Point3>& line = m.centreLine;
  if (m.diameter <= 0 || line.size() < 2) return {at.y, at.y};
  const double r = m.diameter / 2.0;
  Reach reach{at.y + line[0].y, at.y + line[0].y};
  for (std::size_t i = 0; i < line.size(); ++i) {
    double beside = 0;
    for (std::size_t j = i == 0 ? 0 : i - 1; j <= i && j + 1 < line.size(); ++j) {
      const double dx = line[j + 1].x - line[j].x;
      const double dy = line[j + 1].y - line[j].y;
      const double dz = line[j + 1].z - line[j].z;
      const double across = dx * dx + dz * dz;
      const double squared = across + dy * dy;
      if (squared > 0) beside = std::max(beside, r * std::sqrt(across / squared));
    }
    reach.from = std::min(reach.from, at.y + line[i].y - beside);
    reach.to = std::max(reach.to, at.y + line[i].y + beside);
  }
  return reach;
}

// A bar that is one straight piece along the wall, which a wall shorter
// than its reach cuts.
bool runsAlongTheWall(const MarkBars& m) {
  const std::vector<Point3>& line = m.centreLine;
  return line.size() == 2 && line[0].x == line[1].x && line[0].z == line[1].z && line[0].y != line[1].y;
}

// A bar the file holds: where it lies, its number among the places of its
// mark, and, where the wall's end cuts it, the piece of its centre line
// left, from and to along the wall from its place.
struct HeldBar {
  const Point3* at = nullptr;
  long long number = 0;
  bool cut = false;
  double from = 0;
  double to = 0;
};

// Where the walls and their bars hang in the spatial structure.
struct Structure {
  long long body = 0;     // the body's representation context
  long long site = 0;     // the site's placement
  long long origin = 0;   // the point (0, 0, 0)
};

// One wall: its part of the spatial structure, its concrete and its bars.
// Returns the wall's spatial element, 0 when the file grew past "limit".
long long writeWall(StepWriter& w, const Structure& s, const IfcWallPart& part,
                    const IfcOptions& options, std::string& out, std::uint64_t limit) {
  const BarList& bars = *part.bars;
  const TableValues& tables = *part.tables;
  const bool onTheRoad = part.onTheRoad;
  const double length = onTheRoad ? part.lengthMetres * 1000 : kStripLength;
  // The cage sets a few bars a little before the strip's start (a footing
  // tie beside the bars it crosses). On the road the wall begins there, so
  // the metre's bars all move that far into the wall where the wall is long
  // enough to hold them, and the metre keeps every bar the tables count.
  WallModel moved;
  const WallModel* laid = part.model;
  if (onTheRoad && length >= kStripLength) {
    double from = 0, to = 0;
    for (const MarkBars& m : part.model->marks) {
      for (const Point3& at : m.places) {
        const Reach reach = reachAlongTheWall(m, at);
        from = std::min(from, reach.from);
        to = std::max(to, reach.to);
      }
    }
    if (from < 0 && to - from <= length) {
      moved = *part.model;
      for (MarkBars& m : moved.marks) {
        for (Point3& at : m.places) at.y -= from;
      }
      laid = &moved;
    }
  }
  const WallModel& model = *laid;
  const double metres = onTheRoad ? part.lengthMetres : kStripLength / 1000;
  // The bars the model lays over its first metre, or over the whole wall
  // where it is shorter.
  const double reinforced = length < kStripLength ? length : kStripLength;
  w.own(part.name);

  const long long wallPlace =
      placement(w, s.site, part.stationMetres != 0 ? point3(w, 0, part.stationMetres * 1000, 0) : s.origin);
  const std::string description =
      onTheRoad ? "Retaining wall; its bars over its first metre, the representative one"
                : "Retaining wall, one metre of it";
  // IFC4 has no facility: there the wall is a part of the site. Both
  // begin alike, up to the composition type.
  const bool facility = options.schema == IfcSchema::Ifc4x3;
  const long long wall = w.begin(facility ? "IFCFACILITY" : "IFCSITE");
  w.guid("wall");
  w.unset();
  w.text("擁壁");
  w.text(description);
  w.text("RETAININGWALL");
  w.ref(wallPlace);
  w.unset();
  w.unset();
  w.enumeration(facility ? "ELEMENT" : "PARTIAL");
  // The site's reference latitude, longitude, elevation, land title and
  // address.
  for (int i = 0; !facility && i < 5; ++i) w.unset();
  w.end();
  if (onTheRoad) {
    const long long set = propertySet(
        w, "road", "Twall_RoadWall",
        {property(w, "Folder", "IFCLABEL", part.name),
         measuredProperty(w, "Station", "IFCLENGTHMEASURE", part.stationMetres * 1000),
         measuredProperty(w, "Length", "IFCLENGTHMEASURE", length),
         measuredProperty(w, "RepresentativeLength", "IFCLENGTHMEASURE", reinforced)});
    relation(w, "road of", "IFCRELDEFINESBYPROPERTIES", set, {wall}, false);
  }

  // The concrete: the stem on the footing, over the wall's length.
  const long long stemPlace = placement(w, wallPlace, s.origin);
  const long long stemShape = length > 0 ? concreteBlock(w, s.body, model.stem, length) : 0;
  const long long stem = w.begin("IFCWALL");
  w.guid("stem");
  w.unset();
  w.text("たて壁");
  w.text("Stem");
  if (options.schema == IfcSchema::Ifc4x3) w.unset(); else w.text("RETAININGWALL");
  w.ref(stemPlace);
  w.refOrUnset(stemShape);
  w.unset();
  w.enumeration(options.schema == IfcSchema::Ifc4x3 ? "RETAININGWALL" : "USERDEFINED");
  w.end();
  const long long footingPlace = placement(w, wallPlace, s.origin);
  const long long footingShape = length > 0 ? concreteBlock(w, s.body, model.footing, length) : 0;
  const long long footing = w.begin("IFCFOOTING");
  w.guid("footing");
  w.unset();
  w.text("底版");
  w.text("Footing");
  w.unset();
  w.ref(footingPlace);
  w.refOrUnset(footingShape);
  w.unset();
  w.enumeration("STRIP_FOOTING");
  w.end();
  quantitySet(w, "stem quantities", "Qto_WallBaseQuantities",
              {quantity(w, "IFCQUANTITYVOLUME", "NetVolume",
                        timesLength(tables.material.stemConcrete, metres))},
              {stem});
  quantitySet(w, "footing quantities", "Qto_FootingBaseQuantities",
              {quantity(w, "IFCQUANTITYVOLUME", "NetVolume",
                        timesLength(tables.material.footingConcrete, metres))},
              {footing});
  const long long concrete = material(w, "Concrete", "concrete");
  relation(w, "concrete", "IFCRELASSOCIATESMATERIAL", concrete, {stem, footing}, false);
  if (!options.concreteStrength.empty()) {
    const long long set = propertySet(
        w, "concrete strength", "Pset_ConcreteElementGeneral",
        {property(w, "StrengthClass", "IFCLABEL", options.concreteStrength)});
    relation(w, "concrete strength of", "IFCRELDEFINESBYPROPERTIES", set, {stem, footing}, false);
  }
  relation(w, "contents", "IFCRELCONTAINEDINSPATIALSTRUCTURE", wall, {stem, footing}, false);

  // The bars, mark by mark: a bar type with the mark's form and sizes, one
  // swept centre line, laid at each of the mark's places.
  std::vector<long long> stemBars, footingBars, types;
  for (const MarkBars& m : model.marks) {
    const BarListEntry& e = bars[m.index];
    // Off the road every bar of the metre; on it, the bars of the metre
    // that lie within the wall: a bar across the wall where its disk stays
    // between the wall's two ends, a bar along the wall cut at them.
    std::vector<HeldBar> held;
    const bool along = runsAlongTheWall(m) && m.diameter > 0;
    for (std::size_t i = 0; i < m.places.size(); ++i) {
      const Point3& at = m.places[i];
      HeldBar bar{&at, static_cast<long long>(i + 1)};
      if (onTheRoad) {
        if (!(length > 0)) continue;  // a wall of no length holds no bar
        const Reach reach = reachAlongTheWall(m, at);
        if (along) {
          const double from = std::max(reach.from, 0.0);
          const double to = std::min(reach.to, length);
          if (!(to > from)) continue;
          if (from != reach.from || to != reach.to) {
            bar.cut = true;
            bar.from = from - at.y;
            bar.to = to - at.y;
          }
        } else if (!(reach.from >= 0 && reach.to <= length)) {
          continue;
        }
      }
      held.push_back(bar);
    }
    if (held.empty()) continue;
    const std::string mark = e.mark;
    auto sweptShape = [&](const std::vector<Point3>& line) -> long long {
      std::vector<long long> points;
      for (const Point3& p : line) points.push_back(point3(w, p.x, p.y, p.z));
      const long long polyline = w.begin("IFCPOLYLINE");
      w.refs(points);
      w.end();
      const long long solid = w.begin("IFCSWEPTDISKSOLID");
      w.ref(polyline);
      w.real(m.diameter / 2.0);
      w.unset();
      w.unset();
      w.unset();
      w.end();
      return bodyShape(w, s.body, "AdvancedSweptSolid", solid);
    };
    const bool drawn = m.diameter > 0 && m.centreLine.size() >= 2;
    const bool whole = std::any_of(held.begin(), held.end(), [](const HeldBar& b) { return !b.cut; });
    const long long shape = drawn && whole ? sweptShape(m.centreLine) : 0;

    // What the bar list says of the mark: the bar type for the readers of
    // a detailing model, and the plain values for a take-off.
    const std::vector<double> legs =
        bendingLegs(tables.fabrication[static_cast<std::size_t>(m.index - 1)]);
    const long long type = w.begin("IFCREINFORCINGBARTYPE");
    w.guid("type " + mark);
    w.unset();
    w.text(mark);
    w.unset();
    w.unset();  // ApplicableOccurrence
    w.unset();  // HasPropertySets
    w.unset();  // RepresentationMaps
    w.text(mark);
    if (m.role == BarRole::Distribution) w.text("DISTRIBUTION"); else w.unset();
    w.enumeration(roleName(m.role));
    if (m.diameter > 0) w.real(m.diameter); else w.unset();
    w.real(barSectionArea(e.unitMass));
    if (e.length > 0) w.real(e.length); else w.unset();
    w.enumeration("TEXTURED");
    if (e.form.empty()) w.unset(); else w.text(e.form);
    if (e.form.empty() || legs.empty()) w.unset(); else w.typedReals("IFCLENGTHMEASURE", legs);
    w.end();
    types.push_back(type);

    const std::string diameter = diameterText(e.diameter);
    std::vector<long long> values;
    for (const auto& v : {std::pair<const char*, const std::string*>{"Mark", &e.mark},
                          {"Form", &e.form}, {"Diameter", &diameter}}) {
      values.push_back(property(w, v.first, "IFCLABEL", *v.second));
    }
    struct Measured {
      const char* name;
      const char* measure;
      double value;
    };
    for (const Measured& v : {Measured{"L1", "IFCLENGTHMEASURE", e.leg1},
                              Measured{"L2", "IFCLENGTHMEASURE", e.leg2},
                              Measured{"L3", "IFCLENGTHMEASURE", e.leg3},
                              Measured{"UnitMass", "IFCMASSPERLENGTHMEASURE", e.unitMass}}) {
      values.push_back(measuredProperty(w, v.name, v.measure, v.value));
    }
    const long long props = propertySet(w, "bar list " + mark, "Twall_BarListEntry", values);

    // A bar cut by the wall's end is as long as the piece of it in the
    // wall and weighs what the mass table would print for a bar that long;
    // the others are the bar list's.
    std::vector<long long> markBars;
    std::vector<std::pair<double, std::vector<long long>>> cutBars;  // by cut length
    long long cutShape = 0;
    double cutFrom = 0, cutTo = 0;
    for (const HeldBar& b : held) {
      long long barShape = shape;
      const double cutLength = b.to - b.from;
      if (b.cut && drawn) {
        if (cutShape == 0 || b.from != cutFrom || b.to != cutTo) {
          std::vector<Point3> line = m.centreLine;
          const bool forward = line[0].y < line[1].y;
          line[forward ? 0 : 1].y = b.from;
          line[forward ? 1 : 0].y = b.to;
          cutShape = sweptShape(line);
          cutFrom = b.from;
          cutTo = b.to;
        }
        barShape = cutShape;
      }
      const Point3* at = b.at;
      const long long here = placement(w, wallPlace, point3(w, at->x, at->y, at->z));
      const long long bar = w.begin("IFCREINFORCINGBAR");
      w.guid("bar " + mark + " " + std::to_string(b.number));
      w.unset();
      w.text(mark);
      w.unset();
      if (m.role == BarRole::Distribution) w.text("DISTRIBUTION"); else w.unset();
      w.ref(here);
      w.refOrUnset(barShape);
      w.text(mark);
      w.unset();
      if (m.diameter > 0) w.real(m.diameter); else w.unset();
      w.real(barSectionArea(e.unitMass));
      if (b.cut) w.real(cutLength); else if (e.length > 0) w.real(e.length); else w.unset();
      w.enumeration(roleName(m.role));
      w.enumeration("TEXTURED");
      w.end();
      if (b.cut) {
        auto group = std::find_if(cutBars.begin(), cutBars.end(),
                                  [&](const auto& g) { return g.first == cutLength; });
        if (group == cutBars.end()) group = cutBars.insert(cutBars.end(), {cutLength, {}});
        group->second.push_back(bar);
      } else {
        markBars.push_back(bar);
      }
      if (out.size() > limit) return 0;
    }
    std::vector<long long> all = markBars;
    for (const auto& g : cutBars) all.insert(all.end(), g.second.begin(), g.second.end());
    relation(w, "type " + mark + " of", "IFCRELDEFINESBYTYPE", type, all, false);
    relation(w, "bar list " + mark + " of", "IFCRELDEFINESBYPROPERTIES", props, all, false);
    // Every bar of a mark weighs what the mass table prints for one bar,
    // the mass its rows and totals count.
    if (!markBars.empty()) {
      const double barMass = tableNumber(tables.mass[static_cast<std::size_t>(m.index - 1)].barMass);
      quantitySet(w, "quantities " + mark, "Qto_ReinforcingElementBaseQuantities",
                  {quantity(w, "IFCQUANTITYLENGTH", "Length", e.length),
                   quantity(w, "IFCQUANTITYWEIGHT", "Weight", barMass)},
                  markBars);
    }
    for (const auto& [cutLength, list] : cutBars) {
      const double cutMass = tableNumber(format("%5.3f", {cutLength / 1000 * e.unitMass}));
      std::string what = "quantities " + mark + " cut to ";
      appendReal(what, cutLength);
      quantitySet(w, what, "Qto_ReinforcingElementBaseQuantities",
                  {quantity(w, "IFCQUANTITYLENGTH", "Length", cutLength),
                   quantity(w, "IFCQUANTITYWEIGHT", "Weight", cutMass)},
                  list);
    }
    markBars = all;
    std::vector<long long>& host = inTheStem(m.index) ? stemBars : footingBars;
    host.insert(host.end(), markBars.begin(), markBars.end());
  }
  // The steel's grade is the material of the bar types, as the bars of a
  // type share it.
  if (!types.empty()) {
    const long long steel =
        material(w, options.steelGrade.empty() ? std::string_view("Reinforcing steel")
                                               : std::string_view(options.steelGrade),
                 "steel");
    relation(w, "steel", "IFCRELASSOCIATESMATERIAL", steel, types, false);
  }
  // The reinforcement of an element is a part of it.
  if (!stemBars.empty()) relation(w, "stem bars", "IFCRELAGGREGATES", stem, stemBars, true);
  if (!footingBars.empty()) {
    relation(w, "footing bars", "IFCRELAGGREGATES", footing, footingBars, true);
  }
  return wall;
}

}  // namespace

std::string ifcTimeStamp(const char* epoch) {
  const std::string fixed = IfcOptions().timeStamp;
  if (epoch == nullptr || *epoch == '\0') return fixed;
  long long seconds = 0;
  for (const char* c = epoch; *c != '\0'; ++c) {
    if (*c < '0' || *c > '9' || seconds > 253402300799LL) return fixed;
    seconds = seconds * 10 + (*c - '0');
  }
  if (seconds > 253402300799LL) return fixed;  // past 9999-12-31T23:59:59
  // Days to a civil date, in the proleptic Gregorian calendar.
  long long days = seconds / 86400;
  const long long rest = seconds % 86400;
  days += 719468;
  const long long era = days / 146097;
  const long long dayOfEra = days - era * 146097;
  const long long yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
  long long year = yearOfEra + era * 400;
  const long long dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
  const long long mp = (5 * dayOfYear + 2) / 153;
  const long long day = dayOfYear - (153 * mp + 2) / 5 + 1;
  const long long month = mp < 10 ? mp + 3 : mp - 9;
  if (month <= 2) ++year;
  char buf[64];
  std::snprintf(buf, sizeof buf, "%04lld-%02lld-%02lldT%02lld:%02lld:%02lld", year, month, day,
                rest / 3600, rest / 60 % 60, rest % 60);
  return buf;
}

bool isGradeText(std::string_view text) {
  if (text.empty() || text.size() > 32) return false;
  for (const char c : text) {
    const bool ok = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                    c == ' ' || c == '-' || c == '.' || c == '/' || c == '(' || c == ')' || c == '+';
    if (!ok) return false;
  }
  return true;
}

bool writeIfcFile(const std::vector<IfcWallPart>& walls, std::string_view project,
                  const IfcOptions& options, std::string& out, std::uint64_t limit) {
  out.clear();
  out += "ISO-10303-21;\nHEADER;\nFILE_DESCRIPTION(('ViewDefinition [ReferenceView]'),'2;1');\n";
  out += "FILE_NAME('Twall.ifc','" + options.timeStamp + "',(''),(''),'twall','twall','');\n";
  out += options.schema == IfcSchema::Ifc4x3 ? "FILE_SCHEMA(('IFC4X3_ADD2'));\n"
                                             : "FILE_SCHEMA(('IFC4'));\n";
  out += "ENDSEC;\nDATA;\n";
  StepWriter w(out);
  w.own(project);

  // Millimetres for lengths and bar areas, cubic metres for the concrete
  // and kilograms for the steel, as the tables give them.
  Structure s;
  s.origin = point3(w, 0, 0, 0);
  const long long world = w.begin("IFCAXIS2PLACEMENT3D");
  w.ref(s.origin);
  w.unset();
  w.unset();
  w.end();
  const long long model3d = w.begin("IFCGEOMETRICREPRESENTATIONCONTEXT");
  w.unset();
  w.text("Model");
  w.integer(3);
  w.real(1e-5);
  w.ref(world);
  w.unset();
  w.end();
  s.body = w.begin("IFCGEOMETRICREPRESENTATIONSUBCONTEXT");
  w.text("Body");
  w.text("Model");
  w.derived();
  w.derived();
  w.derived();
  w.derived();
  w.ref(model3d);
  w.unset();
  w.enumeration("MODEL_VIEW");
  w.unset();
  w.end();
  std::vector<long long> units;
  for (const auto& u : {std::pair<const char*, const char*>{"LENGTHUNIT", "MILLI"},
                        {"AREAUNIT", "MILLI"}, {"VOLUMEUNIT", nullptr}, {"MASSUNIT", "KILO"},
                        {"PLANEANGLEUNIT", nullptr}}) {
    const std::string type = u.first;
    const long long n = w.begin("IFCSIUNIT");
    w.derived();
    w.enumeration(u.first);
    if (u.second == nullptr) w.unset(); else w.enumeration(u.second);
    w.enumeration(type == "LENGTHUNIT"   ? "METRE"
                  : type == "AREAUNIT"   ? "SQUARE_METRE"
                  : type == "VOLUMEUNIT" ? "CUBIC_METRE"
                  : type == "MASSUNIT"   ? "GRAM"
                                         : "RADIAN");
    w.end();
    units.push_back(n);
  }
  const long long unitSet = w.begin("IFCUNITASSIGNMENT");
  w.refs(units);
  w.end();

  const long long projectObject = w.begin("IFCPROJECT");
  w.guid("project");
  w.unset();
  w.text("twall");
  w.text("逆T型擁壁の配筋");
  w.unset();
  w.unset();
  w.unset();
  w.refs({model3d});
  w.ref(unitSet);
  w.end();
  s.site = placement(w, 0, s.origin);
  const long long site = w.begin("IFCSITE");
  w.guid("site");
  w.unset();
  w.text("Site");
  w.unset();
  w.unset();
  w.ref(s.site);
  w.unset();
  w.unset();
  w.enumeration("ELEMENT");
  for (int i = 0; i < 5; ++i) w.unset();
  w.end();
  relation(w, "project site", "IFCRELAGGREGATES", projectObject, {site}, true);

  std::vector<long long> parts;
  for (const IfcWallPart& part : walls) {
    const long long wall = writeWall(w, s, part, options, out, limit);
    if (wall == 0) return false;
    parts.push_back(wall);
  }
  w.own(project);
  if (!parts.empty()) relation(w, "site walls", "IFCRELAGGREGATES", site, parts, true);
  out += "ENDSEC;\nEND-ISO-10303-21;\n";
  return out.size() <= limit;
}

}  // namespace twall
