// The desktop back end: an SDL2 window showing the 240 x 320 screen scaled up, with the
// keyboard and the mouse as the handheld's keys and stylus.
#include <SDL.h>

#include <cstdlib>

#include "layer.h"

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

class SdlBackend : public Backend {
  public:
    bool open(int scale, std::string& error) {
        // Without this SDL quietly falls back to an offscreen driver when there is no display.
        if (!std::getenv("SDL_VIDEODRIVER")) SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11,wayland");
        SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "0");
        if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
            error = SDL_GetError();
            return false;
        }
        initialised = true;
        window = SDL_CreateWindow("Tavrin", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                  ScreenWidth * scale, ScreenHeight * scale, 0);
        if (window) renderer = SDL_CreateRenderer(window, -1, 0);
        if (window && !renderer) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
        if (renderer) {
            SDL_RenderSetLogicalSize(renderer, ScreenWidth, ScreenHeight);
            texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING,
                                        ScreenWidth, ScreenHeight);
        }
        if (!texture) {
            error = SDL_GetError();
            return false;
        }
        SDL_StopTextInput();
        wakeEvent = SDL_RegisterEvents(1);
        setWakeHook(wakeSdl);
        return true;
    }

    ~SdlBackend() override {
        setWakeHook(nullptr);
        if (texture) SDL_DestroyTexture(texture);
        if (renderer) SDL_DestroyRenderer(renderer);
        if (window) SDL_DestroyWindow(window);
        if (initialised) SDL_Quit();
    }

    uint64_t now() override { return SDL_GetTicks64(); }

    void wait(int timeoutMs, std::deque<InputEvent>& input) override {
        SDL_Event e;
        if (!SDL_WaitEventTimeout(&e, timeoutMs < 0 ? 1 << 30 : timeoutMs)) return;
        do translate(e, input);
        while (SDL_PollEvent(&e));
    }

    void present(const Frame& frame) override {
        SDL_UpdateTexture(texture, nullptr, frame.pixels.data(), ScreenWidth * 4);
        SDL_RenderClear(renderer);
        SDL_RenderCopy(renderer, texture, nullptr, nullptr);
        SDL_RenderPresent(renderer);
    }

    void raise() override {
        SDL_RestoreWindow(window);
        SDL_RaiseWindow(window);
    }

    void setTitle(const std::u16string& title) override {
        std::string text = toUtf8(title);
        if (text != shownTitle) SDL_SetWindowTitle(window, text.c_str());
        shownTitle = text;
    }

  private:
    void translate(const SDL_Event& e, std::deque<InputEvent>& input) {
        switch (e.type) {
            case SDL_KEYDOWN:
            case SDL_KEYUP:
                if (UINT key = keyFor(e.key.keysym.sym))
                    input.push_back(
                        InputEvent{e.type == SDL_KEYDOWN ? InputKind::KeyDown : InputKind::KeyUp, key});
                break;
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP:
                if (e.button.button == SDL_BUTTON_LEFT)
                    input.push_back(
                        InputEvent{e.type == SDL_MOUSEBUTTONDOWN ? InputKind::MouseDown : InputKind::MouseUp,
                                   0, e.button.x, e.button.y});
                break;
            case SDL_WINDOWEVENT:
                if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED)
                    input.push_back(InputEvent{InputKind::FocusGained});
                if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST)
                    input.push_back(InputEvent{InputKind::FocusLost});
                if (e.window.event == SDL_WINDOWEVENT_EXPOSED) layer().screenDirty = true;
                break;
            case SDL_QUIT:
                input.push_back(InputEvent{InputKind::Close});
                break;
            default:
                break;
        }
    }

    bool initialised = false;
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    SDL_Texture* texture = nullptr;
    std::string shownTitle;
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

std::unique_ptr<Backend> makeSdlBackend(int scale, std::string& error) {
    auto backend = std::make_unique<SdlBackend>();
    if (backend->open(scale, error)) return backend;
    backend.reset();
    return std::make_unique<NoDisplayBackend>();
}

}  // namespace hh
