// The program's entry point in a browser: the page's worker thread runs the application's WinMain
// on the browser back end. The page has put the fonts into /fonts and the stored registry and data
// files back under the home folder before this runs; it keeps them in the browser's storage.
#include <cstdlib>
#include <string>

#include "layer.h"

namespace hh {
std::unique_ptr<Backend> makeWebBackend();
}

int main() {
    setenv("TAVRIN_FONT_DIR", "/fonts", 0);
    setenv("HOME", "/home/web_user", 0);
    setenv("XDG_CONFIG_HOME", "/home/web_user/.config", 0);
    setenv("XDG_DATA_HOME", "/home/web_user/.local/share", 0);
    // One copy per browser is the page's business (a lock across its tabs): no instance server.
    hh::startLayer(hh::makeWebBackend(), false, false, false);
    std::u16string commandLine;
    int result = WinMain(hh::layerInstance(), nullptr, commandLine.data(), SW_SHOW);
    hh::stopLayer();
    return result;
}
