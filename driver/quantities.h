#pragma once

// The quantities of the sheet for an estimator: the values the bar
// fabrication, rebar mass and material tables print, per metre of wall, as
// CSV for a spreadsheet or as JSON. Every value is the text its table cell
// shows, without padding; nothing is worked out a second time here.

#include <string>

#include "driver/commands.h"
#include "driver/run.h"

namespace twall {

// Long form: a UTF-8 byte-order mark, the header "table,row,item,unit,value",
// then one line per value; every line ends with CR LF.
std::string quantitiesCsv(const SheetPass& pass);

// One JSON object, tables → rows → items → values, the same values in the
// same order as the CSV; LF line ends, no byte-order mark.
std::string quantitiesJson(const SheetPass& pass);

// twall quantities [DIR] [--format csv|json] [-o FILE]
int runQuantities(const Invocation& call);

}  // namespace twall
