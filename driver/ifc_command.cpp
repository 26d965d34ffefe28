// The IFC model of one wall, or of a road of walls in one file. The model
// is built from the bar list and the design the drawing pass left, so that
// it holds exactly the bars the tables count.
#include "driver/ifc_command.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>

#include "driver/quantities.h"
#include "driver/run.h"
#include "model/ifc_file.h"

namespace twall {

namespace {

IfcOptions ifcOptionsOf(const Invocation& call) {
  IfcOptions options;
  options.schema = call.value("--schema", "IFC4X3_ADD2") == "IFC4" ? IfcSchema::Ifc4 : IfcSchema::Ifc4x3;
  options.steelGrade = call.value("--steel", "");
  options.concreteStrength = call.value("--concrete", "");
  options.timeStamp = ifcTimeStamp(std::getenv("SOURCE_DATE_EPOCH"));
  return options;
}

// What one wall of a road leaves for the file: its drawing pass and its model.
struct RoadWall {
  SheetPass pass;
  WallModel model;
};

// The wall as the file takes it, named "name".
IfcWallPart partOf(const RoadWall& wall, const std::string& name) {
  IfcWallPart part;
  part.model = &wall.model;
  part.drawn = &wall.pass.drawn;
  part.bars = &wall.pass.bars;
  part.tables = &wall.pass.tables;
  part.name = name;
  return part;
}

}  // namespace

std::string wallNameOf(const std::string& dir) {
  std::error_code error;
  const std::filesystem::path path = dir.empty() ? std::filesystem::path(".") : std::filesystem::path(dir);
  std::filesystem::path real = std::filesystem::weakly_canonical(path, error);
  if (error) real = std::filesystem::absolute(path, error).lexically_normal();
  std::string name = real.generic_string();
  while (name.size() > 1 && name.back() == '/') name.pop_back();
  const std::size_t slash = name.rfind('/');
  return slash == std::string::npos || name.size() == 1 ? name : name.substr(slash + 1);
}

int runIfc(const Invocation& call) {
  std::string design, layers;
  if (!readInputFiles(call, design, layers)) return kExitNoInput;
  // The model needs the pass, not the drawing's bytes.
  auto wall = std::make_shared<RoadWall>();
  DrawOptions options;
  options.scale = call.scale();
  wall->pass = countSheet(design, layers, kOutputLimit, options).pass;
  const SheetPass& pass = wall->pass;
  if (pass.refusal != Refusal::None) return refuseDesign(call, refusalMessage(pass.refusal));
  noteUnreadDesign(call, design);
  wall->model = buildWallModel(pass.drawn, pass.bars);
  if (call.report != nullptr && call.has("--length")) {
    // A wall of a road: the road's file is written once all have been built.
    call.report->product = std::shared_ptr<const RoadWall>(wall);
    return kExitOk;
  }
  const IfcWallPart part = partOf(*wall, wallNameOf(call.dir));
  std::string ifc;
  if (!writeIfcFile({part}, part.name, ifcOptionsOf(call), ifc, kOutputLimit)) {
    return refuseDesign(call, refusalMessage(Refusal::Output));
  }
  return writeOutput(call, call.has("-o") ? call.value("-o", "") : call.inDir("Twall.ifc"), ifc);
}

int prepareRoad(const Invocation& call, std::any& state) {
  if (!call.has("--length")) return kExitOk;
  return prepareWalls(call, state);
}

int gatherRoad(const Invocation& call, const std::vector<FolderRun>& runs, const std::any& state,
               std::string& note) {
  if (!call.has("--length")) {
    // Each folder has its own file: what they printed goes out in order.
    std::string out;
    for (const FolderRun& r : runs) out += r.out;
    return out.empty() ? kExitOk : writeStandardOutput(call, out);
  }
  const std::vector<WallOnRoad> road = wallsOnRoad(state);
  // The walls in the order of the lengths file, each where its line puts
  // it or else where the wall before it ends.
  std::vector<std::size_t> order(runs.size());
  for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
  std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
    return road[a].fileOrder < road[b].fileOrder;
  });
  std::vector<IfcWallPart> parts;
  std::vector<std::string> left;
  double next = 0;
  for (const std::size_t i : order) {
    const WallOnRoad& w = road[i];
    const double station = w.stationGiven ? w.stationMetres : next;
    next = station + w.lengthMetres;
    const auto* wall = std::any_cast<std::shared_ptr<const RoadWall>>(&runs[i].report.product);
    if (runs[i].status != kExitOk || wall == nullptr) {
      left.push_back(runs[i].dir);
      continue;
    }
    IfcWallPart part = partOf(**wall, w.name);
    part.onTheRoad = true;
    part.lengthMetres = w.lengthMetres;
    part.stationMetres = station;
    parts.push_back(part);
  }
  note = "the road holds " + std::to_string(parts.size()) + (parts.size() == 1 ? " wall" : " walls");
  // Each wall left out has had its own line; the note names the first few.
  constexpr std::size_t kNamed = 10;
  if (!left.empty()) {
    note += " and leaves out";
    for (std::size_t i = 0; i < left.size() && i < kNamed; ++i) note += (i == 0 ? " " : ", ") + left[i];
    if (left.size() > kNamed) note += " and " + std::to_string(left.size() - kNamed) + " more";
  }
  // Each wall may take what one wall's file may.
  const std::uint64_t limit = kOutputLimit * std::max<std::uint64_t>(1, parts.size());
  std::string ifc;
  // The road's own objects are known by its lengths file and that file's folder.
  const std::filesystem::path file(lengthsFileOf(state));
  const std::string project = wallNameOf(file.parent_path().string()) + "/" + file.filename().generic_string();
  if (!writeIfcFile(parts, project, ifcOptionsOf(call), ifc, limit)) {
    printLine(call.err, std::string("twall ifc: ") + refusalMessage(Refusal::Output));
    return kExitLimit;
  }
  return writeOutput(call, call.value("-o", "-"), ifc);
}

}  // namespace twall
