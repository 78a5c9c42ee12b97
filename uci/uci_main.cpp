// tavrin-uci: the engine's UCI front-end on standard input and output. Arguments, when
// given, are joined into one command that runs instead (for example `tavrin-uci bench`).
#include <iostream>
#include <string>

#include "uci/uci.h"

int main(int argc, char** argv) {
    std::ios::sync_with_stdio(false);
    std::cin.tie(nullptr);
    if (argc > 1) {
        std::string command;
        for (int i = 1; i < argc; ++i) {
            if (i > 1) command += ' ';
            command += argv[i];
        }
        return runUciCommand(command, std::cout);
    }
    return runUci(std::cin, std::cout);
}
