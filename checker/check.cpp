// The checker's one pass over the two files: the reading of the design,
// the layer file, the drawing pass, then the design's values, in the order
// of the files and of the places in them.
#include "checker/check.h"

#include <algorithm>

#include "checker/fix.h"
#include "checker/parts.h"
#include "output/layer_table.h"

namespace twall {

using namespace checking;

std::vector<Finding> checkInputs(std::string_view designText, std::string_view layersText,
                                 const CheckOptions& options) {
  DesignReading reading;
  const WallDesign design = readDesign(designText, &reading);
  LayerReading layerReading;
  const LayerTable layers = readLayerTable(layersText, options.outputLimit, &layerReading);

  const LineIndex lines(designText);
  ReadingAnalysis analysis = analyseReading(designText, reading, lines);
  std::vector<Finding> findings = std::move(analysis.findings);
  const UnreadLayers unread = checkLayers(layersText, layerReading, layers, findings);
  const Refusal refusal = checkPass(designText, reading, design, layersText, layerReading, layers,
                                    unread, options.outputLimit, options.scale, findings);
  checkDesign(designText, reading, design, lines, analysis.unreliable, refusal,
              paperFactor(options.scale, design), findings);

  std::stable_sort(findings.begin(), findings.end(), [](const Finding& a, const Finding& b) {
    if (a.file != b.file) return a.file < b.file;
    if (a.line != b.line) return a.line < b.line;
    return a.column < b.column;
  });
  return findings;
}

std::string checkFindingsJson(std::string_view designText, std::string_view layersText,
                              const std::string& lang, SheetScale scale) {
  CheckOptions options;
  options.scale = scale;
  return findingsJson(checkInputs(designText, layersText, options), "tempoT.dat", "GasouT.dat",
                      languageOf(lang));
}

}  // namespace twall
