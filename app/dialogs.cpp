// The dialog procedures. Each dialog fills the screen and carries its own menu bar; the
// settings dialogs write into the application object only on "Done".
#include "app/dialogs.h"

#include <cstring>

#include "app/chess_app.h"
#include "resources/resource_ids.h"

WCHAR AboutText1[AboutText1Units];
WCHAR AboutText2[AboutText2Units];
int aboutShowsSecond = 0;

// The order here is the order in the list box, and both lookups search this table. Entry 0 has to
// stay the fallback: nameOfWeight returns its name for a weight that is not listed, and
// weightOfName returns 0, its value, for an unknown name.
const WeightName fontWeights[10] = {
    {u"Default", 0},  {u"Thin", 100},     {u"Extra light", 200}, {u"Light", 300},      {u"Normal", 400},
    {u"Medium", 500}, {u"Semibold", 600}, {u"Bold", 700},        {u"Extra bold", 800}, {u"Heavy", 900},
};

// Each text must match what timeEntryOfSeconds writes for its value, because initGameDialog finds
// the entry to select by its whole text. An entry "60 sec" would never be selected, as 60 is
// written "1 min".
const WCHAR* const timeEntries[10] = {u"5 sec", u"10 sec", u"15 sec", u"20 sec", u"30 sec",
                                      u"1 min", u"2 min",  u"3 min",  u"5 min",  u"10 min"};

namespace {

constexpr int TextUnits = 100;           // buffer for an edit or list text
constexpr LONG LargestFontWidth = 240;   // the screen's width and height: a larger font
constexpr LONG LargestFontHeight = 320;  // could show nothing more and only costs memory
constexpr DWORD SpinnerStyle =
    WS_VISIBLE | 0x267;  // wrap, buddy integer, right, arrow keys, horizontal, expandable
// One word is the mask of the flags to change and the other holds their new values, so the same
// pair in both switches both flags on.
constexpr LPARAM BackKeyOverride =
    MAKELPARAM(SHMBOF_NODEFAULT | SHMBOF_NOTIFY, SHMBOF_NODEFAULT | SHMBOF_NOTIFY);

// Stops at the first difference or at the end of a. Two terminators there mean equality, so "min"
// and "minute" differ at 0 against 'u'. Case counts.
bool textsEqual(const WCHAR* a, const WCHAR* b) {
    while (*a && *a == *b) ++a, ++b;
    return *a == *b;
}

// Cuts the text to outSize - 1 units. outSize must be at least 1, since the terminator is written
// in every case.
void copyText(WCHAR* out, size_t outSize, const WCHAR* text) {
    size_t i = 0;
    for (; text[i] && i + 1 < outSize; ++i) out[i] = text[i];
    out[i] = 0;
}

HWND createMenuBar(HWND dialog, UINT menuBarId) {
    SHMENUBARINFO bar{};
    bar.cbSize = 36;
    bar.hwndParent = dialog;
    bar.dwFlags = 0;
    bar.nToolBarId = menuBarId;
    bar.hInstRes = chessApp.instance;
    if (!SHCreateMenuBar(&bar)) return nullptr;
    return bar.hwndMB;
}

// The start of the three settings dialogs: full screen, the menu bar, and the Back key
// delivered to the dialog so it can delete in an edit field instead of closing the dialog.
void startSettingsDialog(HWND dialog, UINT menuBarId) {
    SHINITDLGINFO init{SHIDIM_FLAGS, dialog, SHIDIF_SIZEDLGFULLSCREEN};
    SHInitDialog(&init);
    HWND bar = createMenuBar(dialog, menuBarId);
    if (!bar) {
        // EndDialog only marks the dialog for closing. The caller goes on to fill its controls,
        // which still exist until the dialog procedure has returned.
        EndDialog(dialog, -1);
        return;
    }
    // The override is a message to the menu bar, which is why the bar has to exist first. Back
    // then arrives as WM_HOTKEY, and the dialog procedures hand it to passBackKey.
    SendMessageW(bar, SHCMBM_OVERRIDEKEY, VK_ESCAPE, BackKeyOverride);
}

bool passBackKey(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message != WM_HOTKEY || HIWORD(lParam) != VK_ESCAPE) return false;
    SHSendBackToFocusWindow(message, wParam, lParam);
    return true;
}

// The control is created without a size because it places itself against its buddy when
// UDM_SETBUDDY arrives. With a list box as buddy it moves the selection instead of writing a
// number, so callers fill the list first.
void makeSpinner(HWND dialog, int listId) {
    HWND spinner = CreateWindowExW(0, UPDOWN_CLASSW, nullptr, SpinnerStyle, 0, 0, 0, 0, dialog, nullptr,
                                   chessApp.instance, nullptr);
    SendMessageW(spinner, UDM_SETBUDDY, reinterpret_cast<WPARAM>(GetDlgItem(dialog, listId)), 0);
}

void fillList(HWND dialog, int listId, const WCHAR* const* texts, int count) {
    SendDlgItemMessageW(dialog, listId, LB_RESETCONTENT, 0, 0);
    for (int i = 0; i < count; ++i)
        SendDlgItemMessageW(dialog, listId, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(texts[i]));
}

void selectListText(HWND dialog, int listId, const WCHAR* text) {
    const LRESULT index =
        SendDlgItemMessageW(dialog, listId, LB_FINDSTRINGEXACT, WPARAM(-1), reinterpret_cast<LPARAM>(text));
    // Without a match nothing is selected. A time per move of 45 gives "45 sec", which is not in
    // the list, and "Done" with no selection then leaves the 45 seconds as they are.
    if (index != LB_ERR) SendDlgItemMessageW(dialog, listId, LB_SETCURSEL, WPARAM(index), 0);
}

// The selected entry's text; false (and an empty text) when nothing is selected.
bool selectedListText(HWND dialog, int listId, WCHAR (&out)[TextUnits]) {
    // Emptied first, so that a caller which ignores the result, as acceptViewDialog does, reads an
    // empty text and not uninitialised memory.
    out[0] = 0;
    const LRESULT index = SendDlgItemMessageW(dialog, listId, LB_GETCURSEL, 0, 0);
    if (index == LB_ERR) return false;
    const LRESULT length = SendDlgItemMessageW(dialog, listId, LB_GETTEXTLEN, WPARAM(index), 0);
    // LB_GETTEXT takes no buffer size, so the length is checked beforehand. It excludes the
    // terminator: 99 units are the most that fit.
    if (length == LB_ERR || length >= TextUnits) return false;
    SendDlgItemMessageW(dialog, listId, LB_GETTEXT, WPARAM(index), reinterpret_cast<LPARAM>(out));
    return true;
}

// An empty field, or one starting with a sign or a letter, gives 0; "12abc" gives 12.
LONG numberOfEdit(HWND dialog, int editId, LONG largest) {
    WCHAR text[TextUnits] = {};
    GetDlgItemTextW(dialog, editId, text, TextUnits);
    return leadingNumber(text, largest);
}

// The high word carries the notification code or the accelerator mark, so comparing the whole of
// wParam would miss commands that come from a key.
WORD commandOf(WPARAM wParam) {
    return LOWORD(wParam);
}

// ---- About ------------------------------------------------------------------------------

void paintAbout(HWND dialog) {
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(dialog, &paint);
    RECT client;
    GetClientRect(dialog, &client);
    // Stays 0 when the picture cannot be loaded; the text then starts near the top edge.
    LONG pictureHeight = 0;
    if (HBITMAP picture = LoadBitmapW(chessApp.instance, MAKEINTRESOURCEW(IDB_ABOUT))) {
        BITMAP info{};
        GetObjectW(picture, sizeof info, &info);
        HDC memory = CreateCompatibleDC(dc);
        HGDIOBJ previous = SelectObject(memory, picture);
        // Centred by the screen's width, which the dialog fills. On a screen of 240 a picture 100
        // wide starts at 70; one wider than the screen gets a negative x and loses both edges
        // equally.
        const int x = (GetSystemMetrics(SM_CXSCREEN) - info.bmWidth) / 2;
        BitBlt(dc, x, 0, info.bmWidth, info.bmHeight, memory, 0, 0, SRCCOPY);
        // A bitmap still selected into a device context cannot be deleted, so the previous one
        // goes back before the two deletions.
        SelectObject(memory, previous);
        DeleteDC(memory);
        DeleteObject(picture);
        pictureHeight = info.bmHeight;
    }
    client.top = pictureHeight + 2;
    DrawTextW(dc, aboutShowsSecond ? AboutText2 : AboutText1, -1, &client, DT_CENTER);
    EndPaint(dialog, &paint);
}

// ---- View settings ------------------------------------------------------------------------

void initViewDialog(HWND dialog) {
    startSettingsDialog(dialog, IDR_SETTINGS_BAR);
    const LOGFONTW& font = chessApp.viewSettings.font;
    SetDlgItemInt(dialog, IDC_FONT_WIDTH, UINT(font.lfWidth), TRUE);
    SetDlgItemInt(dialog, IDC_FONT_HEIGHT, UINT(font.lfHeight), TRUE);
    const WCHAR* names[10];
    for (int i = 0; i < 10; ++i) names[i] = fontWeights[i].name;
    fillList(dialog, IDC_FONT_WEIGHT, names, 10);
    // Has to follow fillList, which empties the list and with it any selection.
    selectListText(dialog, IDC_FONT_WEIGHT, nameOfWeight(font.lfWeight));
    makeSpinner(dialog, IDC_FONT_WEIGHT);
    CheckDlgButton(dialog, IDC_FONT_ITALIC, font.lfItalic ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(dialog, IDC_SHOW_HISTORY, chessApp.view.showHistory ? BST_CHECKED : BST_UNCHECKED);
}

void acceptViewDialog(HWND dialog) {
    LOGFONTW font;
    // Fields the dialog does not offer stay zero, so nothing of the previous font carries over.
    std::memset(&font, 0, sizeof font);
    font.lfWidth = numberOfEdit(dialog, IDC_FONT_WIDTH, LargestFontWidth);
    font.lfHeight = numberOfEdit(dialog, IDC_FONT_HEIGHT, LargestFontHeight);
    WCHAR weight[TextUnits];
    // With nothing selected the text is empty and weightOfName turns it into 0, the default
    // weight.
    selectedListText(dialog, IDC_FONT_WEIGHT, weight);
    font.lfWeight = weightOfName(weight);
    font.lfItalic = IsDlgButtonChecked(dialog, IDC_FONT_ITALIC) == BST_CHECKED ? 1 : 0;
    const int showHistory = IsDlgButtonChecked(dialog, IDC_SHOW_HISTORY) == BST_CHECKED ? 1 : 0;
    chessApp.view.showHistory = showHistory;
    chessApp.view.historyChanged = showHistory;
    chessApp.viewSettings.font = font;
    // The clock and status lines may have moved with the font and the history column may be
    // off: the main window is painted again from its background.
    InvalidateRect(chessApp.mainWindow, nullptr, TRUE);
    EndDialog(dialog, IDOK);
}

// ---- Game settings ----------------------------------------------------------------------

void initGameDialog(HWND dialog) {
    startSettingsDialog(dialog, IDR_SETTINGS_BAR);
    fillList(dialog, IDC_TIME_PER_MOVE, timeEntries, 10);
    WCHAR entry[TextUnits];
    timeEntryOfSeconds(chessApp.gameSettings.timePerMove, entry, TextUnits);
    selectListText(dialog, IDC_TIME_PER_MOVE, entry);
    makeSpinner(dialog, IDC_TIME_PER_MOVE);

    SendDlgItemMessageW(dialog, IDC_DEPTH, LB_RESETCONTENT, 0, 0);
    for (int depth = 1; depth <= 12; ++depth) {
        WCHAR number[4] = {};
        if (depth >= 10) {
            number[0] = u'1';
            // Enough for 10 to 19: depth 12 gives '1' and '2'. The zeroed buffer supplies the
            // terminator.
            number[1] = WCHAR(u'0' + depth - 10);
        } else {
            number[0] = WCHAR(u'0' + depth);
        }
        SendDlgItemMessageW(dialog, IDC_DEPTH, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(number));
        // The index is depth - 1, so depth 8 selects index 7. This relies on the list keeping the
        // order of insertion; sorted as text, "10" would stand before "2".
        if (depth == chessApp.gameSettings.depth)
            SendDlgItemMessageW(dialog, IDC_DEPTH, LB_SETCURSEL, WPARAM(depth - 1), 0);
    }
    makeSpinner(dialog, IDC_DEPTH);
}

// A list with no selection leaves its setting unchanged, so the two values are stored
// independently of each other.
void acceptGameDialog(HWND dialog) {
    WCHAR text[TextUnits];
    if (selectedListText(dialog, IDC_TIME_PER_MOVE, text))
        chessApp.gameSettings.timePerMove = secondsOfTimeEntry(text);
    if (selectedListText(dialog, IDC_DEPTH, text))
        chessApp.gameSettings.depth = int32_t(leadingNumber(text, 12));
    EndDialog(dialog, IDOK);
}

// ---- New piece --------------------------------------------------------------------------

const WCHAR* const newPieceEntries[4] = {u"Queen", u"Rock", u"Bishop", u"Knight"};

void initNewPieceDialog(HWND dialog) {
    startSettingsDialog(dialog, IDR_NEW_PIECE_BAR);
    fillList(dialog, IDC_NEW_PIECE, newPieceEntries, 4);
    SendDlgItemMessageW(dialog, IDC_NEW_PIECE, LB_SETCURSEL, 0, 0);
    makeSpinner(dialog, IDC_NEW_PIECE);
}

void acceptNewPieceDialog(HWND dialog) {
    WCHAR text[TextUnits];
    if (selectedListText(dialog, IDC_NEW_PIECE, text) && text[0] != 0) {
        // The first letter of the entry is the data: Q, R and B are used directly, while the K of
        // "Knight" becomes N because K denotes the king. Rewording an entry can therefore change
        // the piece.
        const char letter = char(text[0]);
        chessApp.promotionLetter = letter == 'K' ? 'N' : letter;
    }
    EndDialog(dialog, IDOK);
}

}  // namespace

LONG weightOfName(const WCHAR* name) {
    for (const WeightName& w : fontWeights)
        if (textsEqual(w.name, name)) return w.weight;
    return 0;
}

// A weight of 450 shows as "Default", and pressing "Done" then stores 0 in its place.
const WCHAR* nameOfWeight(LONG weight) {
    for (const WeightName& w : fontWeights)
        if (w.weight == weight) return w.name;
    return fontWeights[0].name;
}

LONG leadingNumber(const WCHAR* text, LONG largest) {
    LONG value = 0;
    for (; *text >= u'0' && *text <= u'9'; ++text) {
        value = value * 10 + (*text - u'0');
        // Checked after each digit, so value never exceeds largest before it is multiplied again.
        // With a largest of 320, "9999" goes 9, 99, 999 and returns 320. To rule out overflow,
        // largest must stay below about 214 million.
        if (value > largest) return largest;
    }
    return value;
}

int32_t secondsOfTimeEntry(const WCHAR* text) {
    const LONG number = leadingNumber(text, 100000);
    while (*text >= u'0' && *text <= u'9') ++text;
    if (*text == u' ') ++text;
    // For "2 min" the digits and one space are skipped and "min" remains, giving 120. Any other
    // unit, or none, counts as seconds. The limit of 100000 keeps the product within 32 bits.
    return int32_t(textsEqual(text, u"min") ? number * 60 : number);
}

void timeEntryOfSeconds(int32_t seconds, WCHAR* out, size_t outSize) {
    // 45 becomes "45 sec" and 120 "2 min". A remainder is dropped once there is a whole minute, so
    // 90 becomes "1 min".
    const int32_t minutes = seconds / 60;
    int32_t number = minutes != 0 ? minutes : seconds % 60;
    if (number < 0) number = 0;
    WCHAR text[24];
    WCHAR digits[12];
    int count = 0;
    // The digits come out last first and are reversed below. The body runs at least once, so 0
    // still yields a digit.
    do {
        digits[count++] = WCHAR(u'0' + number % 10);
        number /= 10;
    } while (number > 0);
    int length = 0;
    while (count > 0) text[length++] = digits[--count];
    const WCHAR* unit = minutes != 0 ? u" min" : u" sec";
    for (int i = 0; unit[i]; ++i) text[length++] = unit[i];
    text[length] = 0;
    copyText(out, outSize, text);
}

BOOL CALLBACK aboutDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
    switch (message) {
        case WM_INITDIALOG: {
            SHINITDLGINFO init{SHIDIM_FLAGS, dialog,
                               SHIDIF_DONEBUTTON | SHIDIF_SIZEDLGFULLSCREEN | SHIDIF_SIPDOWN};
            SHInitDialog(&init);
            if (!createMenuBar(dialog, IDR_ABOUT_BAR)) EndDialog(dialog, -1);
            return TRUE;
        }
        case WM_PAINT:
            paintAbout(dialog);
            return FALSE;
        case WM_COMMAND:
            if (commandOf(wParam) == IDM_DONE) {
                EndDialog(dialog, IDM_DONE);
                return TRUE;
            }
            if (commandOf(wParam) == IDM_MORE) {
                RECT client;
                GetClientRect(dialog, &client);
                aboutShowsSecond ^= 1;
                // The background is erased because the two texts may cover different areas; the
                // whole client area is included, so the picture is drawn again too.
                InvalidateRect(dialog, &client, TRUE);
            }
            return FALSE;
        default:
            return FALSE;
    }
}

BOOL CALLBACK viewDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_INITDIALOG:
            initViewDialog(dialog);
            return TRUE;
        case WM_HOTKEY:
            passBackKey(message, wParam, lParam);
            return FALSE;
        case WM_COMMAND:
            if (commandOf(wParam) == IDM_DONE) acceptViewDialog(dialog);
            // Nothing has been written to chessApp at this point, so ending the dialog is all that
            // cancelling takes.
            if (commandOf(wParam) == IDM_CANCEL) EndDialog(dialog, IDCANCEL);
            return FALSE;
        default:
            return FALSE;
    }
}

BOOL CALLBACK gameDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_INITDIALOG:
            initGameDialog(dialog);
            return TRUE;
        case WM_HOTKEY:
            passBackKey(message, wParam, lParam);
            return FALSE;
        case WM_COMMAND:
            if (commandOf(wParam) == IDM_DONE) acceptGameDialog(dialog);
            if (commandOf(wParam) == IDM_CANCEL) EndDialog(dialog, IDCANCEL);
            return FALSE;
        default:
            return FALSE;
    }
}

BOOL CALLBACK newPieceDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_INITDIALOG:
            initNewPieceDialog(dialog);
            return TRUE;
        case WM_HOTKEY:
            passBackKey(message, wParam, lParam);
            return FALSE;
        case WM_COMMAND:
            // No cancel command is answered here: among the commands only "Done" closes the
            // dialog, with the selected piece.
            if (commandOf(wParam) == IDM_DONE) acceptNewPieceDialog(dialog);
            return FALSE;
        default:
            return FALSE;
    }
}
