// tavrin-uci: the engine's UCI front-end on standard input and output, or one command of
// finite work given as arguments (for example `tavrin-uci bench`).
#include <iostream>

#include "uci/uci.h"

int main(int argc, char** argv) {
    std::ios::sync_with_stdio(false);
    std::cin.tie(nullptr);
    return runCommandLine(argc, argv, std::cin, std::cout, std::cerr);
}
