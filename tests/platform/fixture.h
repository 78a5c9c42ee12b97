// A headless layer per test, and a window class that records the messages it gets.
#pragma once

#include <gtest/gtest.h>
#include <handheld.h>
#include <handheld_test.h>

#include <vector>

namespace platform_test {

namespace ht = handheld::test;

struct Seen {
    HWND window;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
};

// Every message a Recorder window gets; WM_PAINT is answered with BeginPaint/EndPaint and the
// paint rectangle kept.
inline std::vector<Seen>& seen() {
    static std::vector<Seen> list;
    return list;
}
inline std::vector<RECT>& paints() {
    static std::vector<RECT> list;
    return list;
}

inline LRESULT CALLBACK recorderProc(HWND w, UINT m, WPARAM wp, LPARAM lp) {
    seen().push_back({w, m, wp, lp});
    if (m == WM_PAINT) {
        PAINTSTRUCT ps;
        BeginPaint(w, &ps);
        paints().push_back(ps.rcPaint);
        EndPaint(w, &ps);
        return 0;
    }
    return DefWindowProcW(w, m, wp, lp);
}

class LayerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(ht::start(options()));
        seen().clear();
        paints().clear();
        WNDCLASSW wc{};
        wc.lpfnWndProc = recorderProc;
        wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
        wc.lpszClassName = u"Recorder";
        ASSERT_NE(RegisterClassW(&wc), 0);
    }
    void TearDown() override { ht::stop(); }
    virtual ht::Options options() { return {}; }

    HWND makeWindow(DWORD style = WS_VISIBLE) {
        return CreateWindowExW(0, u"Recorder", u"Test", style, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT,
                               CW_USEDEFAULT, nullptr, nullptr, nullptr, nullptr);
    }
    // The messages of one kind that a window got, in order.
    static std::vector<Seen> only(UINT message) {
        std::vector<Seen> list;
        for (const Seen& s : seen())
            if (s.message == message) list.push_back(s);
        return list;
    }
};

}  // namespace platform_test
