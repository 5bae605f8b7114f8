// pavona-karte: a player's card on the command line.
#include <iostream>
#include <string_view>
#include <vector>

#include "app/karte/Program.h"

int main(int argc, char** argv) {
    const std::vector<std::string_view> arguments(argv + 1, argv + argc);
    return pavona::karte::Main(arguments, std::cout, std::cerr);
}
