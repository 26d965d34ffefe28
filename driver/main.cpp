// twall: draws the reinforcement of one inverted-T retaining wall from the
// design in tempoT.dat and the layers in GasouT.dat, into Twall.dxf and
// tempoT.scr, all in the current directory.
#include <iostream>

#include "driver/run.h"

int main() {
  std::ios::sync_with_stdio(false);
  return twall::runInDirectory(std::cout);
}
