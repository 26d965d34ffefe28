// twall: draws the reinforcement of one inverted-T retaining wall from the
// design in tempoT.dat and the layers in GasouT.dat, into Twall.dxf and
// tempoT.scr, all in the current directory.
#include <cstdio>

#include "driver/run.h"

int main() { return twall::runInDirectory("", stdout); }
