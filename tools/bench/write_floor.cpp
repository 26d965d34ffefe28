// Writes Twall.dxf and tempoT.scr of the given sizes into the current
// folder and does nothing else: the least a run that writes those bytes
// can cost, as a process of the same kind (same library, same streams).
#include <cstdlib>
#include <fstream>
#include <string>

int main(int argc, char** argv) {
  if (argc != 3) return 2;
  const char* names[] = {"Twall.dxf", "tempoT.scr"};
  for (int i = 0; i < 2; ++i) {
    const std::string bytes(std::strtoull(argv[i + 1], nullptr, 10), '0');
    std::ofstream out(names[i], std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out) return 1;
  }
  return 0;
}
