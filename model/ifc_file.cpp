// One writer of STEP lines over one string: each entity is its name and its
// attributes in the order of its definition, numbered as it is written.
#include "model/ifc_file.h"

#include <cmath>
#include <cstdlib>
#include <vector>

#include "output/number_format.h"

namespace twall {

double barSectionArea(double unitMass) { return unitMass / 0.00785; }

namespace {

// A real as STEP writes it: always a decimal point, an upper-case exponent.
void appendReal(std::string& out, double v) {
  if (!std::isfinite(v)) v = 0;
  char buf[40];
  char* end = formatShortest(buf, v);
  std::string_view text(buf, static_cast<std::size_t>(end - buf));
  const std::size_t e = text.find('e');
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
      if (c == '\'' || c == '\\') out += static_cast<char>(c);
      out += static_cast<char>(c);
      ++i;
      continue;
    }
    out += "\\X2\\";
    while (i < utf8.size() && static_cast<unsigned char>(utf8[i]) >= 0x80) {
      const unsigned char b = static_cast<unsigned char>(utf8[i]);
      const int n = b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : b >= 0xC0 ? 2 : 1;
      std::uint32_t cp = n == 1 ? 0xFFFDu : static_cast<std::uint32_t>(b & (0x7F >> n));
      for (int k = 1; k < n && i + static_cast<std::size_t>(k) < utf8.size(); ++k) {
        cp = (cp << 6) | (static_cast<unsigned char>(utf8[i + static_cast<std::size_t>(k)]) & 0x3F);
      }
      i += static_cast<std::size_t>(n);
      std::uint32_t units[2] = {cp, 0};
      int count = 1;
      if (cp >= 0x10000) {
        units[0] = 0xD800 + ((cp - 0x10000) >> 10);
        units[1] = 0xDC00 + ((cp - 0x10000) & 0x3FF);
        count = 2;
      }
      for (int u = 0; u < count; ++u) {
        for (int shift = 12; shift >= 0; shift -= 4) out += kHex[(units[u] >> shift) & 0xF];
      }
    }
    out += "\\X0\\";
  }
  out += '\'';
}

class StepWriter {
 public:
  StepWriter(std::string& out, std::string_view seed) : out_(out) {
    // The identifiers follow one another from a start that the design sets.
    std::uint64_t h = 0xcbf29ce484222325ull;
    for (const char c : seed) h = (h ^ static_cast<unsigned char>(c)) * 0x100000001b3ull;
    state_ = h;
  }

  // Starts entity #n with its name; returns n.
  long long begin(const char* name) {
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
  // A globally unique identifier: 128 bits in the 22 characters of the
  // format's own base 64.
  void guid() {
    static const char kDigits[] =
        "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz_$";
    const std::uint64_t hi = next();
    const std::uint64_t lo = next();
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
  std::uint64_t next() {
    std::uint64_t z = (state_ += 0x9e3779b97f4a7c15ull);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
    return z ^ (z >> 31);
  }

  std::string& out_;
  long long last_ = 0;
  bool first_ = true;
  std::uint64_t state_ = 0;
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
  if (relativeTo == 0) w.unset(); else w.ref(relativeTo);
  w.ref(axes);
  w.end();
  return n;
}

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

// A block's rectangle extruded over the strip: the profile stands in the
// plane across the wall and is swept along it.
long long concreteBlock(StepWriter& w, long long context, const ConcreteBlock& b) {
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
  // Profile x across the wall, profile y up, swept from the end of the
  // strip back to its start.
  const long long origin = point3(w, 0, kStripLength, 0);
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
  w.real(kStripLength);
  w.end();
  return bodyShape(w, context, "SweptSolid", solid);
}

long long relation(StepWriter& w, const char* name, long long one, const std::vector<long long>& many,
                   bool oneFirst) {
  const long long n = w.begin(name);
  w.guid();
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

long long quantitySet(StepWriter& w, const char* name, const std::vector<long long>& quantities,
                      const std::vector<long long>& objects) {
  const long long set = w.begin("IFCELEMENTQUANTITY");
  w.guid();
  w.unset();
  w.text(name);
  w.unset();
  w.unset();
  w.refs(quantities);
  w.end();
  return relation(w, "IFCRELDEFINESBYPROPERTIES", set, objects, false);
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

const char* roleName(BarRole role) {
  switch (role) {
    case BarRole::Main: return "MAIN";
    case BarRole::Distribution: return "USERDEFINED";
    case BarRole::Tie: return "LIGATURE";
  }
  return "MAIN";
}

}  // namespace

bool writeIfcFile(const WallModel& model, const WallDesign& drawn, const BarList& bars,
                  const TableValues& tables, std::string_view seed, std::string& out,
                  std::uint64_t limit) {
  const auto [Bt, T, Bh, H, D, wL, wR, cb, ct, cf, ck, cte, che, ctop] = wallSymbols(drawn);

  out.clear();
  out +=
      "ISO-10303-21;\n"
      "HEADER;\n"
      "FILE_DESCRIPTION(('ViewDefinition [ReferenceView]'),'2;1');\n"
      "FILE_NAME('Twall.ifc','1970-01-01T00:00:00',(''),(''),'twall','twall','');\n"
      "FILE_SCHEMA(('IFC4X3_ADD2'));\n"
      "ENDSEC;\n"
      "DATA;\n";
  StepWriter w(out, seed);

  // Millimetres for lengths and bar areas, cubic metres for the concrete
  // and kilograms for the steel, as the tables give them.
  const long long origin = point3(w, 0, 0, 0);
  const long long world = w.begin("IFCAXIS2PLACEMENT3D");
  w.ref(origin);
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
  const long long body = w.begin("IFCGEOMETRICREPRESENTATIONSUBCONTEXT");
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

  const long long project = w.begin("IFCPROJECT");
  w.guid();
  w.unset();
  w.text("twall");
  w.text("逆T型擁壁の配筋");
  w.unset();
  w.unset();
  w.unset();
  w.refs({model3d});
  w.ref(unitSet);
  w.end();
  const long long sitePlace = placement(w, 0, origin);
  const long long site = w.begin("IFCSITE");
  w.guid();
  w.unset();
  w.text("Site");
  w.unset();
  w.unset();
  w.ref(sitePlace);
  w.unset();
  w.unset();
  w.enumeration("ELEMENT");
  for (int i = 0; i < 5; ++i) w.unset();
  w.end();
  const long long wallPlace = placement(w, sitePlace, origin);
  const long long wall = w.begin("IFCFACILITY");
  w.guid();
  w.unset();
  w.text("擁壁");
  w.text("Retaining wall, one metre of it");
  w.text("RETAININGWALL");
  w.ref(wallPlace);
  w.unset();
  w.unset();
  w.enumeration("ELEMENT");
  w.end();
  relation(w, "IFCRELAGGREGATES", project, {site}, true);
  relation(w, "IFCRELAGGREGATES", site, {wall}, true);

  // The concrete: the stem on the footing, over the strip.
  const long long stemPlace = placement(w, wallPlace, origin);
  const long long stemShape = concreteBlock(w, body, model.stem);
  const long long stem = w.begin("IFCWALL");
  w.guid();
  w.unset();
  w.text("たて壁");
  w.text("Stem");
  w.unset();
  w.ref(stemPlace);
  w.ref(stemShape);
  w.unset();
  w.enumeration("RETAININGWALL");
  w.end();
  const long long footingPlace = placement(w, wallPlace, origin);
  const long long footingShape = concreteBlock(w, body, model.footing);
  const long long footing = w.begin("IFCFOOTING");
  w.guid();
  w.unset();
  w.text("底版");
  w.text("Footing");
  w.unset();
  w.ref(footingPlace);
  w.ref(footingShape);
  w.unset();
  w.enumeration("STRIP_FOOTING");
  w.end();
  const double stripMetres = kStripLength / 1000;
  quantitySet(w, "Qto_WallBaseQuantities",
              {quantity(w, "IFCQUANTITYVOLUME", "NetVolume", T * H / 1000000 * stripMetres)},
              {stem});
  quantitySet(w, "Qto_FootingBaseQuantities",
              {quantity(w, "IFCQUANTITYVOLUME", "NetVolume",
                        (Bt + T + Bh) * D / 1000000 * stripMetres)},
              {footing});
  const long long concrete = w.begin("IFCMATERIAL");
  w.text("Concrete");
  w.unset();
  w.text("concrete");
  w.end();
  relation(w, "IFCRELASSOCIATESMATERIAL", concrete, {stem, footing}, false);

  // The bars, mark by mark: one swept centre line each mark, laid at each
  // of its places.
  std::vector<long long> contained = {stem, footing};
  std::vector<long long> allBars;
  for (const MarkBars& m : model.marks) {
    const BarListEntry& e = bars[m.index];
    long long shape = 0;
    if (m.diameter > 0 && m.centreLine.size() >= 2) {
      std::vector<long long> points;
      for (const Point3& p : m.centreLine) points.push_back(point3(w, p.x, p.y, p.z));
      const long long line = w.begin("IFCPOLYLINE");
      w.refs(points);
      w.end();
      const long long solid = w.begin("IFCSWEPTDISKSOLID");
      w.ref(line);
      w.real(m.diameter / 2.0);
      w.unset();
      w.unset();
      w.unset();
      w.end();
      shape = bodyShape(w, body, "AdvancedSweptSolid", solid);
    }

    // What the bar list says of the mark, for a take-off.
    std::vector<long long> values;
    const std::string diameter = diameterText(e.diameter);
    for (const auto& v : {std::pair<const char*, const std::string*>{"Mark", &e.mark},
                          {"Form", &e.form}, {"Diameter", &diameter}}) {
      const long long n = w.begin("IFCPROPERTYSINGLEVALUE");
      w.text(v.first);
      w.unset();
      w.typed("IFCLABEL", *v.second);
      w.unset();
      w.end();
      values.push_back(n);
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
      const long long n = w.begin("IFCPROPERTYSINGLEVALUE");
      w.text(v.name);
      w.unset();
      w.typedReal(v.measure, v.value);
      w.unset();
      w.end();
      values.push_back(n);
    }
    const long long props = w.begin("IFCPROPERTYSET");
    w.guid();
    w.unset();
    w.text("Twall_BarListEntry");
    w.unset();
    w.refs(values);
    w.end();

    std::vector<long long> markBars;
    for (const Point3& at : m.places) {
      const long long here = placement(w, wallPlace, point3(w, at.x, at.y, at.z));
      const long long bar = w.begin("IFCREINFORCINGBAR");
      w.guid();
      w.unset();
      w.text(e.mark);
      w.unset();
      if (m.role == BarRole::Distribution) w.text("DISTRIBUTION"); else w.unset();
      w.ref(here);
      if (shape != 0) w.ref(shape); else w.unset();
      w.text(e.mark);
      w.unset();
      if (m.diameter > 0) w.real(m.diameter); else w.unset();
      w.real(barSectionArea(e.unitMass));
      if (e.length > 0) w.real(e.length); else w.unset();
      w.enumeration(roleName(m.role));
      w.enumeration("TEXTURED");
      w.end();
      markBars.push_back(bar);
      if (out.size() > limit) return false;
    }
    if (markBars.empty()) continue;
    relation(w, "IFCRELDEFINESBYPROPERTIES", props, markBars, false);
    // Every bar of a mark weighs what the mass table prints for one bar,
    // the mass its rows and totals count.
    const double barMass =
        std::strtod(tables.mass[static_cast<std::size_t>(m.index - 1)].barMass.c_str(), nullptr);
    quantitySet(w, "Qto_ReinforcingElementBaseQuantities",
                {quantity(w, "IFCQUANTITYLENGTH", "Length", e.length),
                 quantity(w, "IFCQUANTITYWEIGHT", "Weight", barMass)},
                markBars);
    contained.insert(contained.end(), markBars.begin(), markBars.end());
    allBars.insert(allBars.end(), markBars.begin(), markBars.end());
  }
  if (!allBars.empty()) {
    const long long steel = w.begin("IFCMATERIAL");
    w.text("Reinforcing steel");
    w.unset();
    w.text("steel");
    w.end();
    relation(w, "IFCRELASSOCIATESMATERIAL", steel, allBars, false);
  }
  relation(w, "IFCRELCONTAINEDINSPATIALSTRUCTURE", wall, contained, false);
  out += "ENDSEC;\nEND-ISO-10303-21;\n";
  return out.size() <= limit;
}

}  // namespace twall
