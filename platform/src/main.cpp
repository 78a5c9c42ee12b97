// The program's entry point: reads the layer's own options, starts the desktop (or headless)
// back end and runs the application's WinMain.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "layer.h"

namespace {
struct Options {
    bool headless = false;
    bool sixteenColours = false;
    int scale = 2;
    std::string dumpFrame;
    std::string rest;
};

bool parse(int argc, char** argv, Options& o) {
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--headless") {
            o.headless = true;
        } else if (a == "--colors=16" || a == "--colours=16") {
            o.sixteenColours = true;
        } else if (a.rfind("--scale=", 0) == 0) {
            o.scale = std::atoi(a.c_str() + 8);
            if (o.scale < 1 || o.scale > 8) {
                std::fprintf(stderr, "%s: --scale takes a number from 1 to 8\n", argv[0]);
                return false;
            }
        } else if (a.rfind("--dump-frame=", 0) == 0) {
            o.dumpFrame = a.substr(13);
        } else {
            if (!o.rest.empty()) o.rest += ' ';
            o.rest += a;
        }
    }
    return true;
}
}  // namespace

int main(int argc, char** argv) {
    Options options;
    if (!parse(argc, argv, options)) return 2;
    bool noDisplay = false;
    std::unique_ptr<hh::Backend> backend;
    if (options.headless) {
        backend = hh::makeHeadlessBackend(false);
    } else {
        std::string error;
        backend = hh::makeSdlBackend(options.scale, error);
        if (!backend->hasDisplay()) {
            noDisplay = true;
            std::fprintf(stderr, "%s: no display: %s\n", argv[0], error.c_str());
        }
    }
    hh::startLayer(std::move(backend), false, options.sixteenColours, true);
    hh::layer().dumpFramePath = options.dumpFrame;
    std::u16string commandLine = hh::fromUtf8(options.rest);
    int result = WinMain(hh::layerInstance(), nullptr, commandLine.data(), SW_SHOW);
    hh::stopLayer();
    return noDisplay ? 1 : result;
}
