// An IFC file read back by Debian's IFC++ (libifcplusplus), a reader of
// IFC4 that knows no later schema, the way an older viewer reads it: how
// many of the file's entities it loaded, what it said while reading, and
// whether every product hangs in the spatial structure below the project,
// through the parts of a whole and the contents of a spatial element.
//
//   ifcpp_read FILE   prints "entities N of M, products P of Q in the
//                     spatial structure, bars B, messages K" and ends 0
//                     when nothing was dropped or left outside, else 1.
#include <ifcpp/IFC4/include/IfcObjectDefinition.h>
#include <ifcpp/IFC4/include/IfcProduct.h>
#include <ifcpp/IFC4/include/IfcProject.h>
#include <ifcpp/IFC4/include/IfcReinforcingBar.h>
#include <ifcpp/IFC4/include/IfcRelAggregates.h>
#include <ifcpp/IFC4/include/IfcRelContainedInSpatialStructure.h>
#include <ifcpp/IFC4/include/IfcSpatialElement.h>
#include <ifcpp/model/BuildingModel.h>
#include <ifcpp/reader/ReaderSTEP.h>

#include <cstdio>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

int messages = 0;

void onMessage(void*, shared_ptr<StatusCallback::Message> m) {
  if (m->m_message_type == StatusCallback::MESSAGE_TYPE_WARNING ||
      m->m_message_type == StatusCallback::MESSAGE_TYPE_ERROR ||
      m->m_message_type == StatusCallback::MESSAGE_TYPE_MINOR_WARNING) {
    ++messages;
    std::string text(m->m_message_text.begin(), m->m_message_text.end());
    std::fprintf(stderr, "ifc++: %s\n", text.c_str());
  }
}

// The entities the file holds: its lines "#N=" in the data section.
int entitiesInFile(const std::string& text) {
  int count = 0;
  std::istringstream lines(text);
  std::string line;
  while (std::getline(lines, line)) {
    if (line.size() > 1 && line[0] == '#' && line.find('=') != std::string::npos) ++count;
  }
  return count;
}

void walk(const shared_ptr<IfcObjectDefinition>& object, std::set<const void*>& reached) {
  if (!object || !reached.insert(object.get()).second) return;
  for (const auto& weak : object->m_IsDecomposedBy_inverse) {
    if (const auto rel = weak.lock()) {
      for (const auto& part : rel->m_RelatedObjects) walk(part, reached);
    }
  }
  if (const auto spatial = std::dynamic_pointer_cast<IfcSpatialElement>(object)) {
    for (const auto& weak : spatial->m_ContainsElements_inverse) {
      if (const auto rel = weak.lock()) {
        for (const auto& element : rel->m_RelatedElements) walk(element, reached);
      }
    }
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: ifcpp_read FILE\n");
    return 2;
  }
  std::ifstream in(argv[1], std::ios::binary);
  std::stringstream buffer;
  buffer << in.rdbuf();
  std::string text = buffer.str();
  const int inFile = entitiesInFile(text);

  shared_ptr<BuildingModel> model(new BuildingModel());
  shared_ptr<ReaderSTEP> reader(new ReaderSTEP());
  reader->setMessageCallBack(nullptr, onMessage);
  model->setMessageCallBack(nullptr, onMessage);
  reader->loadModelFromString(text, model);

  const auto& entities = model->getMapIfcEntities();
  std::set<const void*> reached;
  walk(model->getIfcProject(), reached);
  int products = 0, inside = 0, bars = 0;
  for (const auto& [id, entity] : entities) {
    const auto product = std::dynamic_pointer_cast<IfcProduct>(entity);
    if (!product) continue;
    ++products;
    if (reached.count(static_cast<const IfcObjectDefinition*>(product.get())) != 0) ++inside;
    if (std::dynamic_pointer_cast<IfcReinforcingBar>(entity)) ++bars;
  }
  std::printf("entities %zu of %d, products %d of %d in the spatial structure, bars %d, messages %d\n",
              entities.size(), inFile, inside, products, bars, messages);
  const bool whole = static_cast<int>(entities.size()) == inFile && inside == products && products > 0;
  return whole && messages == 0 ? 0 : 1;
}
