// pavona-liste: the DWZ and FIDE rating lists imported into a database and searched.
#include <unistd.h>

#include <iostream>
#include <string_view>
#include <vector>

#include "app/liste/Program.h"

int main(int argc, char** argv) {
    const std::vector<std::string_view> arguments(argv + 1, argv + argc);
    return pavona::liste::Main(arguments, std::cout, std::cerr, ::isatty(STDERR_FILENO) == 1);
}
