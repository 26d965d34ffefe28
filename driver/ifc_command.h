#pragma once

#include <any>
#include <string>
#include <vector>

#include "driver/commands.h"
#include "driver/folders.h"

namespace twall {

// twall ifc [DIR] [-o FILE] [--schema IFC4X3_ADD2|IFC4] [--steel GRADE]
// [--concrete STRENGTH]: the wall as an IFC model, DIR/Twall.ifc unless -o
// names another file.
int runIfc(const Invocation& call);

// twall ifc DIR... --length FILE -o FILE: the walls of a road in one model,
// each over its length from the lengths file, one after the other. Before
// the walls are built the lengths file is read; after, the one file is
// written of the walls that were not refused.
int prepareRoad(const Invocation& call, std::any& state);
int gatherRoad(const Invocation& call, const std::vector<FolderRun>& runs, const std::any& state,
               std::string& note);

// The name a wall's identifiers are seeded from when no lengths file names
// it: the last part of its folder's real path, so that "w1", "./w1" and
// "w1/" give one model, as the editor's design saved as "w1" does.
std::string wallNameOf(const std::string& dir);

}  // namespace twall
