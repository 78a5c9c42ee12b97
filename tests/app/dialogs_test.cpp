// The four dialogs run from the window's commands, driven on the headless layer: what they
// show when they open, what "Done" stores and what "Cancel" keeps.
#include <functional>

#include "app/dialogs.h"
#include "engine/search/think.h"
#include "resources/resource_ids.h"
#include "tests/app/app_fixture.h"

namespace {

using handheld::test::rgb;

// Opens each dialog through the program's own command or runDialog, and acts inside it from steps
// queued to run when the message loop is idle. The call that opens a dialog returns only after it
// has closed, so a step must be queued beforehand and must itself press a key that ends the
// dialog. What Done stored is then read from chessApp, and opening the dialog again shows whether
// it comes back. Checks that depend on a key's effect sit in a further idle step, nested in the
// first.
std::u16string listSelection(HWND dialog, int id) {
    const LRESULT index = SendDlgItemMessageW(dialog, id, LB_GETCURSEL, 0, 0);
    if (index == LB_ERR) return u"(none)";
    // LB_GETTEXT takes no buffer size, so the array has to be longer than any entry of these
    // lists.
    WCHAR text[100] = {};
    SendDlgItemMessageW(dialog, id, LB_GETTEXT, WPARAM(index), reinterpret_cast<LPARAM>(text));
    return text;
}

std::u16string editText(HWND dialog, int id) {
    WCHAR text[100] = {};
    GetDlgItemTextW(dialog, id, text, 100);
    return text;
}

bool selectListText(HWND dialog, int id, const char16_t* text) {
    // Starting at -1 searches the whole list, and the entry must match in full, so "1 min" cannot
    // land on "10 min".
    const LRESULT index =
        SendDlgItemMessageW(dialog, id, LB_FINDSTRINGEXACT, WPARAM(-1), reinterpret_cast<LPARAM>(text));
    if (index == LB_ERR) return false;
    // Setting the selection by message sends the dialog no selection-change notice, so Done has to
    // read the list itself.
    SendDlgItemMessageW(dialog, id, LB_SETCURSEL, WPARAM(index), 0);
    return true;
}

class Dialogs : public AppTest {
  protected:
    void SetUp() override {
        AppTest::SetUp();
        startProgram();
    }
    // Opens a dialog by its command and runs `step` in it once it is idle. The step ends the
    // dialog with a soft key: F1 is "Done", F2 "Cancel" or "More".
    void inDialog(WORD commandId, std::function<void(HWND)> step) {
        bool ran = false;
        // Queued before the command, which does not return while the dialog is up. Capturing ran
        // by reference is sound for the same reason: this frame outlives the step.
        handheld::test::atIdle([&, step] {
            ran = true;
            step(handheld::test::activeWindow());
        });
        command(commandId);
        // Without this check a command that opened nothing would pass, since the expectations
        // inside the step would never run.
        EXPECT_TRUE(ran);
        EXPECT_EQ(handheld::test::activeWindow(), window()) << "the dialog is still open";
        EXPECT_EQ(handheld::test::starvedModalLoops(), 0);
    }
};

TEST_F(Dialogs, GameSettingsOpenOnTheCurrentTimeAndDepth) {
    struct Case {
        int32_t seconds, depth;
        const char16_t *time, *depthText;
    };
    for (const Case& c : {Case{15, 8, u"15 sec", u"8"}, Case{600, 1, u"10 min", u"1"},
                          Case{60, 12, u"1 min", u"12"}, Case{5, 3, u"5 sec", u"3"}}) {
        // Written straight into the settings, so the lists must pick their entries from the stored
        // values each time the dialog opens.
        chessApp.gameSettings.timePerMove = c.seconds;
        chessApp.gameSettings.depth = c.depth;
        inDialog(IDM_GAME, [&](HWND dialog) {
            EXPECT_EQ(handheld::test::windowText(dialog), u"Game settings");
            EXPECT_EQ(listSelection(dialog, IDC_TIME_PER_MOVE), c.time);
            EXPECT_EQ(listSelection(dialog, IDC_DEPTH), c.depthText);
            EXPECT_EQ(SendDlgItemMessageW(dialog, IDC_TIME_PER_MOVE, LB_GETCOUNT, 0, 0), 10);
            EXPECT_EQ(SendDlgItemMessageW(dialog, IDC_DEPTH, LB_GETCOUNT, 0, 0), 12);
            handheld::test::pressKey(VK_F2);  // Cancel
        });
        // Cancel must leave the values as they were set above.
        EXPECT_EQ(chessApp.gameSettings.timePerMove, c.seconds);
        EXPECT_EQ(chessApp.gameSettings.depth, c.depth);
    }
}

TEST_F(Dialogs, GameSettingsStoreTheChosenTimeAndDepth) {
    const std::pair<const char16_t*, int32_t> times[] = {
        {u"5 sec", 5},  {u"10 sec", 10}, {u"15 sec", 15}, {u"20 sec", 20}, {u"30 sec", 30},
        {u"1 min", 60}, {u"2 min", 120}, {u"3 min", 180}, {u"5 min", 300}, {u"10 min", 600},
    };
    // The ten times are paired with depths 1 to 10, so each round changes both settings and a
    // value left over from the round before would be noticed.
    int depth = 1;
    for (auto [text, seconds] : times) {
        // Builds the number by hand: 7 gives "7", and 10 gives "1" followed by '0' + 0.
        const std::u16string depthText = depth < 10 ? std::u16string(1, char16_t(u'0' + depth))
                                                    : u"1" + std::u16string(1, char16_t(u'0' + depth - 10));
        inDialog(IDM_GAME, [&](HWND dialog) {
            EXPECT_TRUE(selectListText(dialog, IDC_TIME_PER_MOVE, text));
            EXPECT_TRUE(selectListText(dialog, IDC_DEPTH, depthText.c_str()));
            handheld::test::pressKey(VK_F1);  // Done
        });
        EXPECT_EQ(chessApp.gameSettings.timePerMove, seconds);
        EXPECT_EQ(chessApp.gameSettings.depth, depth);
        ++depth;
    }
    // The depth reaches the engine at the next new game.
    const int32_t before = depthLimit;
    inDialog(IDM_GAME, [&](HWND dialog) {
        selectListText(dialog, IDC_DEPTH, u"12");
        handheld::test::pressKey(VK_F1);
    });
    // Done only stores the depth; depthLimit keeps its value until newGame copies the setting
    // over, so changing it does not disturb the game in progress.
    EXPECT_EQ(depthLimit, before);
    chessApp.newGame(false);
    EXPECT_EQ(depthLimit, 12);
}

TEST_F(Dialogs, ViewSettingsRoundTripTheFontAndTheHistorySwitch) {
    inDialog(IDM_VIEW, [&](HWND dialog) {
        EXPECT_EQ(handheld::test::windowText(dialog), u"View settings");
        // These are the values a freshly started program has: width 4, height 12, default weight,
        // upright, history shown.
        EXPECT_EQ(editText(dialog, IDC_FONT_WIDTH), u"4");
        EXPECT_EQ(editText(dialog, IDC_FONT_HEIGHT), u"12");
        EXPECT_EQ(listSelection(dialog, IDC_FONT_WEIGHT), u"Default");
        EXPECT_EQ(SendDlgItemMessageW(dialog, IDC_FONT_WEIGHT, LB_GETCOUNT, 0, 0), 10);
        EXPECT_EQ(IsDlgButtonChecked(dialog, IDC_FONT_ITALIC), UINT(BST_UNCHECKED));
        EXPECT_EQ(IsDlgButtonChecked(dialog, IDC_SHOW_HISTORY), UINT(BST_CHECKED));
        SetDlgItemTextW(dialog, IDC_FONT_WIDTH, u"6");
        SetDlgItemTextW(dialog, IDC_FONT_HEIGHT, u"14");
        selectListText(dialog, IDC_FONT_WEIGHT, u"Bold");
        CheckDlgButton(dialog, IDC_FONT_ITALIC, BST_CHECKED);
        CheckDlgButton(dialog, IDC_SHOW_HISTORY, BST_UNCHECKED);
        handheld::test::pressKey(VK_F1);
    });
    // A reference to the live settings, so the later checks on f see what each following dialog
    // has stored.
    const LOGFONTW& f = chessApp.viewSettings.font;
    EXPECT_EQ(f.lfWidth, 6);
    EXPECT_EQ(f.lfHeight, 14);
    EXPECT_EQ(f.lfWeight, 700);
    EXPECT_EQ(f.lfItalic, 1);
    EXPECT_EQ(f.lfUnderline, 0);
    EXPECT_EQ(f.lfFaceName[0], 0);
    EXPECT_EQ(chessApp.view.showHistory, 0);
    // Switching the history off does not set the flag; switching it on, further down, does.
    EXPECT_EQ(chessApp.view.historyChanged, 0);

    inDialog(IDM_VIEW, [&](HWND dialog) {
        EXPECT_EQ(editText(dialog, IDC_FONT_WIDTH), u"6");
        EXPECT_EQ(editText(dialog, IDC_FONT_HEIGHT), u"14");
        EXPECT_EQ(listSelection(dialog, IDC_FONT_WEIGHT), u"Bold");
        EXPECT_EQ(IsDlgButtonChecked(dialog, IDC_FONT_ITALIC), UINT(BST_CHECKED));
        EXPECT_EQ(IsDlgButtonChecked(dialog, IDC_SHOW_HISTORY), UINT(BST_UNCHECKED));
        CheckDlgButton(dialog, IDC_SHOW_HISTORY, BST_CHECKED);
        SetDlgItemTextW(dialog, IDC_FONT_HEIGHT, u"");
        // Far too large for a 32-bit number, so the conversion has to stop at its limit instead of
        // wrapping to some other width.
        SetDlgItemTextW(dialog, IDC_FONT_WIDTH, u"99999999999999");
        handheld::test::pressKey(VK_F1);
    });
    EXPECT_EQ(chessApp.view.showHistory, 1);
    EXPECT_EQ(chessApp.view.historyChanged, 1);  // switched on: drawn at the next paint
    EXPECT_EQ(f.lfHeight, 0);                    // an empty field is 0, the default size
    EXPECT_EQ(f.lfWidth, 240);                   // no wider than the screen

    // The edits are real but end in Cancel, so the width of 240 and the italic flag from the
    // dialog before must remain.
    inDialog(IDM_VIEW, [&](HWND dialog) {
        SetDlgItemTextW(dialog, IDC_FONT_WIDTH, u"1");
        CheckDlgButton(dialog, IDC_FONT_ITALIC, BST_UNCHECKED);
        handheld::test::pressKey(VK_F2);  // Cancel keeps everything
    });
    EXPECT_EQ(f.lfWidth, 240);
    EXPECT_EQ(f.lfItalic, 1);
}

TEST_F(Dialogs, EveryWeightNameStandsForItsWeight) {
    // Goes through the program's own table, so an entry added there is tested too. Each weight is
    // stored once and then read back by name in a second dialog.
    for (const WeightName& w : fontWeights) {
        inDialog(IDM_VIEW, [&](HWND dialog) {
            EXPECT_TRUE(selectListText(dialog, IDC_FONT_WEIGHT, w.name));
            handheld::test::pressKey(VK_F1);
        });
        EXPECT_EQ(chessApp.viewSettings.font.lfWeight, w.weight);
        inDialog(IDM_VIEW, [&](HWND dialog) {
            EXPECT_EQ(listSelection(dialog, IDC_FONT_WEIGHT), w.name);
            handheld::test::pressKey(VK_F2);
        });
    }
    // Weights that have no name in the list: one between two hundreds, one above the range and one
    // negative. The list falls back to Default, and Done then replaces the odd weight with 0.
    for (LONG odd : {250L, 1000L, -100L}) {
        chessApp.viewSettings.font.lfWeight = odd;
        inDialog(IDM_VIEW, [&](HWND dialog) {
            EXPECT_EQ(listSelection(dialog, IDC_FONT_WEIGHT), u"Default");
            handheld::test::pressKey(VK_F1);
        });
        EXPECT_EQ(chessApp.viewSettings.font.lfWeight, 0);
    }
    // Names are compared with their case, so "bold" is unknown although "Bold" is 700; an unknown
    // or empty name gives 0.
    EXPECT_EQ(weightOfName(u"bold"), 0);
    EXPECT_EQ(weightOfName(u""), 0);
}

TEST_F(Dialogs, TheBackKeyDeletesInTheFocusedFieldInsteadOfClosing) {
    inDialog(IDM_VIEW, [&](HWND dialog) {
        HWND height = GetDlgItem(dialog, IDC_FONT_HEIGHT);
        SetFocus(height);
        // Places the caret behind the second character of "12" with nothing selected, so the back
        // key takes away the 2 and leaves "1".
        SendMessageW(height, EM_SETSEL, 2, 2);
        handheld::test::pressKey(VK_ESCAPE);
        // The text is read in a new idle step, once the key has been handled; the dialog must
        // still be in front by then.
        handheld::test::atIdle([dialog] {
            EXPECT_EQ(handheld::test::activeWindow(), dialog);
            EXPECT_EQ(editText(dialog, IDC_FONT_HEIGHT), u"1");
            handheld::test::pressKey(VK_F1);
        });
    });
    EXPECT_EQ(chessApp.viewSettings.font.lfHeight, 1);
}

TEST_F(Dialogs, TheResultsOfTheDialogs) {
    handheld::test::atIdle([] { handheld::test::pressKey(VK_F1); });
    // The About box ends with IDM_DONE, unlike the settings dialogs, which end with IDOK or
    // IDCANCEL.
    EXPECT_EQ(chessApp.runDialog(IDD_ABOUT, aboutDialogProc), IDM_DONE);
    handheld::test::atIdle([] { handheld::test::pressKey(VK_F1); });
    EXPECT_EQ(chessApp.runDialog(IDD_VIEW_SETTINGS, viewDialogProc), IDOK);
    handheld::test::atIdle([] { handheld::test::pressKey(VK_F2); });
    EXPECT_EQ(chessApp.runDialog(IDD_GAME_SETTINGS, gameDialogProc), IDCANCEL);
    // The first step tries to leave with the back key. The second finds the dialog still open,
    // picks the entry at index 1 and ends it with Done, which yields the letter R.
    handheld::test::atIdle([] {
        handheld::test::pressKey(VK_ESCAPE);  // no way out but a choice
        handheld::test::atIdle([] {
            EXPECT_EQ(handheld::test::windowText(handheld::test::activeWindow()), u"New piece");
            SendDlgItemMessageW(handheld::test::activeWindow(), IDC_NEW_PIECE, LB_SETCURSEL, 1, 0);
            handheld::test::pressKey(VK_F1);
        });
    });
    EXPECT_EQ(chessApp.runDialog(IDD_NEW_PIECE, newPieceDialogProc), IDOK);
    EXPECT_EQ(chessApp.promotionLetter, 'R');  // "Rock"
    EXPECT_EQ(handheld::test::starvedModalLoops(), 0);
}

// The About box shows the picture and the first text; "More" switches to the other text, and
// the box opens again on the text it showed last.
TEST_F(Dialogs, AboutTogglesItsTextAndReopensOnTheLastOne) {
    // Tells which text is on the screen by its pixels: 1 for the first, 2 for the second, 0 for
    // neither.
    auto shownText = [](HWND dialog) {
        RECT screen{};
        GetWindowRect(dialog, &screen);
        RECT client{};
        GetClientRect(dialog, &client);
        // Leaves out the picture, 126 pixels high, and a gap of 2, so only the text area is
        // compared.
        client.top = 126 + 2;
        // The same text drawn by the layer into the same place gives the same pixels.
        std::vector<uint32_t> drawn, first, second;
        auto grab = [&](std::vector<uint32_t>& out) {
            for (LONG y = client.top; y < client.bottom; ++y)
                for (LONG x = client.left; x < client.right; ++x)
                    out.push_back(handheld::test::pixel(screen.left + x, screen.top + y));
        };
        // Must come before the loop below, which paints over the dialog's own text.
        grab(drawn);
        for (int which = 0; which < 2; ++which) {
            HDC dc = GetDC(dialog);
            // Whitens the area first; otherwise the second text would be drawn on top of the first
            // and match nothing.
            FillRect(dc, &client, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
            RECT place = client;
            DrawTextW(dc, which ? AboutText2 : AboutText1, -1, &place, DT_CENTER);
            ReleaseDC(dialog, dc);
            grab(which ? second : first);
        }
        // Has the dialog paint itself again, since the loop leaves the second text on the screen
        // whichever one belongs there.
        InvalidateRect(dialog, nullptr, TRUE);
        return drawn == first ? 1 : drawn == second ? 2 : 0;
    };
    auto pictureShown = [](HWND dialog) {
        RECT screen{};
        GetWindowRect(dialog, &screen);
        // The picture is 102 pixels wide and centred on a 240-pixel screen, which puts its left
        // edge at 69.
        const int left = (240 - 102) / 2;
        int ink = 0;
        for (int y = 0; y < 126; ++y)
            for (int x = 0; x < 102; ++x)
                ink += handheld::test::pixel(screen.left + left + x, screen.top + y) != rgb(255, 255, 255);
        // A blank area would give 0 of its 12852 pixels; asking for more than 1000 shows a picture
        // without depending on its exact content.
        return ink > 1000;
    };
    // This flag outlives the dialog, so the test relies on it being 0 at the start. The two
    // presses of More bring it back to 0 for whatever runs next.
    EXPECT_EQ(aboutShowsSecond, 0);
    inDialog(IDM_ABOUT, [&](HWND dialog) {
        EXPECT_TRUE(pictureShown(dialog));
        EXPECT_EQ(shownText(dialog), 1);
        handheld::test::pressKey(VK_F2);  // More
        handheld::test::atIdle([&, dialog] {
            EXPECT_EQ(shownText(dialog), 2);
            handheld::test::pressKey(VK_F1);  // Done
        });
    });
    EXPECT_EQ(aboutShowsSecond, 1);
    inDialog(IDM_ABOUT, [&](HWND dialog) {
        EXPECT_EQ(shownText(dialog), 2);
        handheld::test::pressKey(VK_RETURN);  // only Done closes the box
        // Enter has been handled by now and the same dialog must still be active; only then does
        // More switch back to the first text.
        handheld::test::atIdle([&, dialog] {
            EXPECT_EQ(handheld::test::activeWindow(), dialog);
            handheld::test::pressKey(VK_F2);
            handheld::test::atIdle([&, dialog] {
                EXPECT_EQ(shownText(dialog), 1);
                handheld::test::pressKey(VK_F1);
            });
        });
    });
    EXPECT_EQ(aboutShowsSecond, 0);
}

TEST_F(Dialogs, TheTimeEntriesAndTheirSeconds) {
    EXPECT_EQ(secondsOfTimeEntry(u"15 sec"), 15);
    EXPECT_EQ(secondsOfTimeEntry(u"2 min"), 120);
    // Containing "min" is not enough to count as minutes: this longer word leaves the plain
    // number, 2.
    EXPECT_EQ(secondsOfTimeEntry(u"2 minutes"), 2);
    WCHAR out[20];
    // From 60 seconds up the entry is in whole minutes and the rest is dropped, so 90 reads "1
    // min"; below that it is in seconds, even for 45, which the settings list does not offer.
    for (auto [seconds, text] :
         {std::pair{15, u"15 sec"}, {60, u"1 min"}, {600, u"10 min"}, {90, u"1 min"}, {45, u"45 sec"}}) {
        timeEntryOfSeconds(seconds, out, 20);
        EXPECT_EQ(std::u16string(out), text);
    }
}

}  // namespace
