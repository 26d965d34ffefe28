#pragma once

#include "driver/commands.h"

namespace twall {

// twall pdf: the sheet as a one-page PDF at true scale, DIR/Twall.pdf unless
// -o names another file ("-" for standard output); --paper A1 (1:50, the
// default) or A3 (1:100); --mono draws everything black. 69 when this
// twall has no PDF writer or the sheet's font is missing.
int runPdf(const Invocation& call);

}  // namespace twall
