// The desktop back end: an SDL2 window (or the whole display) showing the 240 x 320 screen
// scaled up and perhaps turned, with the keyboard, game controllers and the mouse as the
// handheld's keys and stylus.
#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "bmp.h"
#include "gamepad.h"
#include "layer.h"
#include "screen_view.h"

namespace hh {

namespace {
Uint32 wakeEvent = 0;

void wakeSdl() {
    SDL_Event e{};
    e.type = wakeEvent;
    SDL_PushEvent(&e);  // a full event queue does no harm: the loop looks at the posts anyway
}

UINT keyFor(SDL_Keycode k) {
    if (k >= SDLK_a && k <= SDLK_z) return UINT('A' + (k - SDLK_a));
    if (k >= SDLK_0 && k <= SDLK_9) return UINT('0' + (k - SDLK_0));
    if (k >= SDLK_KP_1 && k <= SDLK_KP_9) return UINT('1' + (k - SDLK_KP_1));
    switch (k) {
        case SDLK_KP_0:
            return '0';
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            return VK_RETURN;
        case SDLK_LEFT:
            return VK_LEFT;
        case SDLK_RIGHT:
            return VK_RIGHT;
        case SDLK_UP:
            return VK_UP;
        case SDLK_DOWN:
            return VK_DOWN;
        case SDLK_ESCAPE:
            return VK_ESCAPE;
        case SDLK_BACKSPACE:
            return VK_BACK;
        case SDLK_TAB:
            return VK_TAB;
        case SDLK_SPACE:
            return VK_SPACE;
        case SDLK_DELETE:
            return VK_DELETE;
        case SDLK_HOME:
            return VK_HOME;
        case SDLK_END:
            return VK_END;
        case SDLK_F1:
            return VK_F1;
        case SDLK_F2:
            return VK_F2;
        case SDLK_LSHIFT:
        case SDLK_RSHIFT:
            return VK_SHIFT;
        case SDLK_LCTRL:
        case SDLK_RCTRL:
            return VK_CONTROL;
        case SDLK_LALT:
        case SDLK_RALT:
            return VK_MENU;
        case SDLK_MINUS:
            return VK_OEM_MINUS;
        case SDLK_PERIOD:
            return VK_OEM_PERIOD;
        case SDLK_COMMA:
            return VK_OEM_COMMA;
        default:
            return 0;
    }
}

std::string sizeText(int width, int height) {
    return std::to_string(width) + " x " + std::to_string(height);
}

// Why the display cannot show the screen in the chosen orientation, with the turn that would fit.
std::string tooSmallMessage(int rotation, int width, int height) {
    std::string text = "the display (" + sizeText(width, height) + ") is too small for the " +
                       sizeText(turnedWidth(rotation), turnedHeight(rotation)) + " picture";
    if (rotation == 0 && fittingScale(90, width, height) > 0)
        return text + "; turn it with --rotate=90 or --rotate=270";
    if (rotation != 0 && fittingScale(0, width, height) > 0) return text + "; start without --rotate";
    return text;
}

#if !defined(_WIN32)
// The video drivers to try, in order. Wayland's socket lies in the runtime folder unless
// WAYLAND_DISPLAY names it by its full path: without either there is no Wayland display to
// reach, and trying anyway makes the Wayland library print an error line of its own.
const char* displayDrivers() {
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    const bool waylandReachable = (runtime && *runtime) || (wayland && *wayland == '/');
    return waylandReachable ? "x11,wayland,kmsdrm" : "x11,kmsdrm";
}
#endif

// The display a video driver shows on: the X display without its screen number (":0.1" is
// display ":0"), the Wayland socket, or the driver itself (a console has one display).
std::string displayOf(const char* driver) {
    const std::string name = driver ? driver : "";
    if (name == "x11") {
        const char* variable = std::getenv("DISPLAY");
        std::string display = variable ? variable : "";
        const size_t colon = display.rfind(':'), dot = display.rfind('.');
        if (colon != std::string::npos && dot != std::string::npos && dot > colon) display.resize(dot);
        return "x11 " + display;
    }
    if (name == "wayland") {
        const char* variable = std::getenv("WAYLAND_DISPLAY");
        return "wayland " + std::string(variable && *variable ? variable : "wayland-0");
    }
    return name;
}

// The scale of a window without --scale: what fits the display less its panels and docks (the
// whole display where the system does not tell).
int scaleForUsableArea(int rotation, const SDL_DisplayMode& mode) {
    SDL_Rect usable{0, 0, mode.w, mode.h};
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0) usable = SDL_Rect{0, 0, mode.w, mode.h};
    return defaultWindowScale(rotation, usable.w, usable.h);
}

// The window shows the screen through SDL's window surface: on X11 plain memory copied to the
// window system, with no OpenGL (whose software driver alone costs tens of megabytes and a thread
// per core).
class SdlBackend : public Backend {
  public:
    bool open(const DisplayOptions& o, std::string& error, bool& tooSmall) {
        // Without this SDL quietly falls back to an offscreen driver when there is no display.
#if defined(_WIN32)
        // Windows' own windows, drawn with plain GDI copies like X11's (no Direct3D or OpenGL).
        if (!std::getenv("SDL_VIDEODRIVER")) SDL_SetHint(SDL_HINT_VIDEODRIVER, "windows");
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
#else
        if (!std::getenv("SDL_VIDEODRIVER")) SDL_SetHint(SDL_HINT_VIDEODRIVER, displayDrivers());
        // SDL reads the class from these variables when the video system starts; ones the user
        // has set are kept.
        if (!o.windowClass.empty()) {
            SDL_setenv("SDL_VIDEO_X11_WMCLASS", o.windowClass.c_str(), 0);
            SDL_setenv("SDL_VIDEO_WAYLAND_WMCLASS", o.windowClass.c_str(), 0);
        }
#endif
        if (SDL_Init(SDL_INIT_VIDEO) != 0) {
            error = SDL_GetError();
            return false;
        }
        initialised = true;
        display = displayOf(SDL_GetCurrentVideoDriver());
        // X11 has a window surface of its own (shared memory, no OpenGL); Wayland and KMS/DRM
        // have none, and SDL makes one from an accelerated renderer there.
        const char* driver = SDL_GetCurrentVideoDriver();
        if (driver && std::strcmp(driver, "x11") == 0) SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        // Game controllers are welcome but not needed: a system without them still plays.
        SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER);
        options = o;
        gamepads->setRotation(o.rotation);
        SDL_DisplayMode mode{};
        if (SDL_GetDesktopDisplayMode(0, &mode) == 0 && fittingScale(o.rotation, mode.w, mode.h) == 0) {
            tooSmall = true;
            error = tooSmallMessage(o.rotation, mode.w, mode.h);
            return false;
        }
        if (options.scale == 0) options.scale = scaleForUsableArea(o.rotation, mode);
        windowWidth = o.fullscreen ? mode.w : turnedWidth(o.rotation) * options.scale;
        windowHeight = o.fullscreen ? mode.h : turnedHeight(o.rotation) * options.scale;
        SDL_StopTextInput();
        wakeEvent = SDL_RegisterEvents(1);
        setWakeHook(wakeSdl);
        return true;
    }

    ~SdlBackend() override {
        setWakeHook(nullptr);
        gamepads.reset();
        if (staging) SDL_FreeSurface(staging);
        if (window) SDL_DestroyWindow(window);
        if (initialised) SDL_Quit();
    }

    uint64_t now() override {
        return SDL_GetTicks64();
    }

    void wait(int timeoutMs, std::deque<InputEvent>& input) override {
        const size_t before = input.size();
        gamepads->repeat(SDL_GetTicks64(), input);
        if (input.size() != before) return;
        // A held controller button repeats, so the wait ends when its next repeat is due.
        const int repeatIn = gamepads->msUntilRepeat(SDL_GetTicks64());
        if (repeatIn >= 0 && (timeoutMs < 0 || repeatIn < timeoutMs)) timeoutMs = repeatIn;
        SDL_Event e;
        if (SDL_WaitEventTimeout(&e, timeoutMs < 0 ? 1 << 30 : timeoutMs)) {
            do translate(e, input);
            while (SDL_PollEvent(&e));
        }
        gamepads->repeat(SDL_GetTicks64(), input);
    }

    void present(const Frame& frame) override {
        if (!window && (windowFailed || !openWindow())) return;
        SDL_Surface* surface = SDL_GetWindowSurface(window);
        if (!surface) return;
        updateView(surface->w, surface->h);
        const bool direct = surface->format->format == SDL_PIXELFORMAT_RGB888 ||
                            surface->format->format == SDL_PIXELFORMAT_ARGB8888;
        if (!direct && (!staging || staging->w != surface->w || staging->h != surface->h)) {
            if (staging) SDL_FreeSurface(staging);
            staging = SDL_CreateRGBSurfaceWithFormat(0, surface->w, surface->h, 32, SDL_PIXELFORMAT_RGB888);
            if (!staging) return;
        }
        SDL_Surface* target = direct ? surface : staging;
        if (SDL_MUSTLOCK(target)) SDL_LockSurface(target);
        drawScreenView(view, frame.pixels.data(), static_cast<uint32_t*>(target->pixels), target->w,
                       target->h, target->pitch / 4);
        if (SDL_MUSTLOCK(target)) SDL_UnlockSurface(target);
        if (!direct) SDL_BlitSurface(staging, nullptr, surface, nullptr);
        SDL_UpdateWindowSurface(window);
    }

    void raise() override {
        if (!window) return;
        SDL_RestoreWindow(window);
        SDL_RaiseWindow(window);
    }

    // The icon resource holds one picture (its single size); SDL hands it to the window system
    // (_NET_WM_ICON on X11).
    void setIcon(const handheld::BitmapResource& icon) override {
        if (!window || &icon == shownIcon) return;
        shownIcon = &icon;
        std::optional<Surface> image = decodeBmp(icon.file.data(), icon.file.size());
        if (!image) return;
        SDL_Surface* surface =
            SDL_CreateRGBSurfaceWithFormat(0, image->width, image->height, 32, SDL_PIXELFORMAT_RGB888);
        if (!surface) return;
        for (int y = 0; y < image->height; ++y) {
            auto* row =
                reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(surface->pixels) + y * surface->pitch);
            for (int x = 0; x < image->width; ++x) row[x] = image->rgbAt(x, y);
        }
        SDL_SetWindowIcon(window, surface);
        SDL_FreeSurface(surface);
    }

    std::string displayName() const override {
        return display;
    }

    void setTitle(const std::u16string& title) override {
        std::string text = toUtf8(title);
        if (window && text != shownTitle) SDL_SetWindowTitle(window, text.c_str());
        shownTitle = text;
    }

  private:
    // The window opens with the first picture, not with the back end: a second start of the
    // program finds the running copy and ends before that, so it never shows a window, and the
    // running copy keeps the keyboard focus (which a window manager-less X server would move to
    // nowhere when a window that had it is destroyed). A window that cannot open ends the program.
    bool openWindow() {
        window = SDL_CreateWindow(shownTitle.empty() ? "Tavrin" : shownTitle.c_str(), SDL_WINDOWPOS_CENTERED,
                                  SDL_WINDOWPOS_CENTERED, windowWidth, windowHeight,
                                  options.fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
        if (!window || !SDL_GetWindowSurface(window)) {
            std::fprintf(stderr, "the window cannot open: %s\n", SDL_GetError());
            if (window) SDL_DestroyWindow(window);
            window = nullptr;
            windowFailed = true;
            layer().input.push_back(InputEvent{InputKind::Close});
            return false;
        }
        int shownWidth = 0, shownHeight = 0;
        SDL_GetWindowSize(window, &shownWidth, &shownHeight);
        updateView(shownWidth, shownHeight);
        return true;
    }

    // Full screen takes the largest whole scale that fits; a window keeps the scale asked for.
    void updateView(int width, int height) {
        const int scale = options.fullscreen ? fittingScale(options.rotation, width, height) : options.scale;
        view = centredView(options.rotation, scale, width, height);
    }

    void translateMouse(const SDL_Event& e, std::deque<InputEvent>& input) {
        if (e.button.button != SDL_BUTTON_LEFT) return;
        const bool down = e.type == SDL_MOUSEBUTTONDOWN;
        int x = 0, y = 0;
        if (down) {
            if (!windowToScreen(view, e.button.x, e.button.y, x, y)) return;  // on the black border
        } else {
            windowToScreenClamped(view, e.button.x, e.button.y, x, y);
        }
        input.push_back(InputEvent{down ? InputKind::MouseDown : InputKind::MouseUp, 0, x, y});
    }

    void translate(const SDL_Event& e, std::deque<InputEvent>& input) {
        if (gamepads->translate(e, SDL_GetTicks64(), input)) return;
        switch (e.type) {
            case SDL_KEYDOWN:
            case SDL_KEYUP:
                if (UINT key = keyFor(e.key.keysym.sym))
                    input.push_back(InputEvent{e.type == SDL_KEYDOWN ? InputKind::KeyDown : InputKind::KeyUp,
                                               turnDirectionKey(options.rotation, key)});
                break;
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP:
                translateMouse(e, input);
                break;
            case SDL_WINDOWEVENT:
                if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED)
                    input.push_back(InputEvent{InputKind::FocusGained});
                if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST)
                    input.push_back(InputEvent{InputKind::FocusLost});
                if (e.window.event == SDL_WINDOWEVENT_EXPOSED ||
                    e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
                    layer().screenDirty = true;
                break;
            case SDL_QUIT:
                input.push_back(InputEvent{InputKind::Close});
                break;
            default:
                break;
        }
    }

    bool initialised = false;
    std::string display;
    DisplayOptions options;
    ScreenView view;
    SDL_Window* window = nullptr;  // from the first picture on
    int windowWidth = 0, windowHeight = 0;
    bool windowFailed = false;
    SDL_Surface* staging = nullptr;  // for window surfaces of another pixel format
    std::unique_ptr<GamepadInput> gamepads = std::make_unique<GamepadInput>();
    std::string shownTitle;
    const handheld::BitmapResource* shownIcon = nullptr;
};

// Stands in for the desktop when it could not open: nothing can be shown.
class NoDisplayBackend : public Backend {
  public:
    uint64_t now() override { return SDL_GetTicks64(); }
    void wait(int timeoutMs, std::deque<InputEvent>&) override {
        SDL_Delay(Uint32(timeoutMs < 0 ? 100 : std::min(timeoutMs, 100)));
    }
    void present(const Frame&) override {}
    bool hasDisplay() const override { return false; }
};
}  // namespace

std::unique_ptr<Backend> makeSdlBackend(const DisplayOptions& options, std::string& error, bool& tooSmall) {
    auto backend = std::make_unique<SdlBackend>();
    if (backend->open(options, error, tooSmall)) return backend;
    backend.reset();
    return std::make_unique<NoDisplayBackend>();
}

}  // namespace hh
