// The demo's entry point.
#include "demo.h"

int WINAPI WinMain(HINSTANCE instance, HINSTANCE previous, LPWSTR commandLine, int showCommand) {
    return demo::run(instance, previous, commandLine, showCommand);
}
