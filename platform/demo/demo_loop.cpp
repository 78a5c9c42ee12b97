// The demo's message loop: the single-instance check, the window, and messages until the quit.
#include <cstdio>
#include <string>

#include "demo.h"

int demo::run(HINSTANCE instance, HINSTANCE, LPWSTR commandLine, int showCommand) {
    if (!demo::startUp(instance)) return 0;
    ShowWindow(demo::state.window, showCommand);
    UpdateWindow(demo::state.window);
    // "quit-after=N" ends the demo after N milliseconds (for tests that start it as a process).
    std::u16string options = commandLine ? commandLine : u"";
    if (auto at = options.find(u"quit-after="); at != std::u16string::npos) {
        UINT ms = 0;
        for (size_t i = at + 11; i < options.size() && options[i] >= u'0' && options[i] <= u'9'; ++i)
            ms = ms * 10 + UINT(options[i] - u'0');
        SetTimer(demo::state.window, 99, ms, nullptr);
    }
    std::printf("demo: running\n");
    std::fflush(stdout);
    HACCEL keys = LoadAcceleratorsW(instance, MAKEINTRESOURCEW(3));
    MSG msg;
    while (GetMessageW(&msg, nullptr, 0, 0)) {
        if (!TranslateAcceleratorW(msg.hwnd, keys, &msg)) {
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
    }
    return int(msg.wParam);
}
