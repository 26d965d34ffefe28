/*
 * Turns a diameter into its table text: 13 gives "D13", 0 gives "D0".
 */
#include "design/bar_list.h"

namespace twall {

std::string diameterText(int diameter) { return "D" + std::to_string(diameter); }

}  // namespace twall
