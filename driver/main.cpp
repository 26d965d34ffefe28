// twall: draws the reinforcement of one inverted-T retaining wall from the
// design in tempoT.dat and the layers in GasouT.dat into Twall.dxf and
// tempoT.scr. With no arguments it works in the current folder; the
// commands are listed by twall --help.
#include <cstdio>
#include <string>
#include <vector>

#include "driver/commands.h"
#include "driver/stop_signals.h"

int main(int argc, char** argv) {
  // A run stopped from outside removes its temporary files first.
  twall::catchStopSignals();
  const std::vector<std::string> args(argv + 1, argv + argc);
  return twall::runCommandLine(args, stdout, stderr);
}
