// pavona-auswertung: the DWZ (or Elo) evaluation of a whole tournament from a TRF file.
#include <iostream>
#include <string_view>
#include <vector>

#include "app/auswertung/Program.h"

int main(int argc, char** argv) {
    const std::vector<std::string_view> arguments(argv + 1, argv + argc);
    return pavona::auswertung::Main(arguments, std::cout, std::cerr);
}
