// The layer's start and stop: the one place that sets up and shuts down every module in order.
#include "layer.h"

namespace hh {

bool startLayer(std::unique_ptr<Backend> backend, bool testMode, bool sixteenColours, bool instanceServer) {
    Layer& l = layer();
    if (l.started) return false;
    markUiThread();
    l.backend = std::move(backend);
    l.testMode = testMode;
    l.sixteenColours = sixteenColours;
    l.instanceServer = instanceServer;
    l.desktopFocused = true;
    l.active = l.focus = l.mouseCapture = nullptr;
    l.quitPending = false;
    l.quitCode = 0;
    l.starvedLoops = 0;
    l.screenDirty = true;
    l.started = true;
    registerControlClasses();
    registerDialogClass();
    registerMenuClasses();
    return true;
}

void stopLayer() {
    Layer& l = layer();
    if (!l.started) return;
    destroyAllWindows();
    shutdownInstanceServers();
    clearQueues();
    l.idleSteps.clear();
    l.input.clear();
    l.synthesized.clear();
    l.started = false;
    l.backend.reset();
    shutdownText();
}

}  // namespace hh
