// The four modal dialogs: About, View settings, Game settings and New piece.
#pragma once

#include <handheld.h>

constexpr int AboutText1Units = 52;
constexpr int AboutText2Units = 100;
extern WCHAR AboutText1[AboutText1Units];  // filled at start-up from the stored texts
extern WCHAR AboutText2[AboutText2Units];
extern int aboutShowsSecond;  // the About box shows the second text; kept from one opening to the next

BOOL CALLBACK aboutDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
BOOL CALLBACK viewDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
BOOL CALLBACK gameDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
BOOL CALLBACK newPieceDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

// The texts of the lists and their values, for the dialogs and their tests.
struct WeightName {
    const WCHAR* name;
    LONG weight;
};
extern const WeightName fontWeights[10];
LONG weightOfName(const WCHAR* name);    // 0 for any other text
const WCHAR* nameOfWeight(LONG weight);  // "Default" for any other weight
extern const WCHAR* const timeEntries[10];
// The number a text starts with, ignoring what follows; 0 when it starts with no digit. Values
// beyond `largest` are cut to it.
LONG leadingNumber(const WCHAR* text, LONG largest);
// Seconds of a time entry such as "15 sec" or "2 min".
int32_t secondsOfTimeEntry(const WCHAR* text);
// The entry naming a time per move: whole minutes as "N min", else the seconds as "N sec".
void timeEntryOfSeconds(int32_t seconds, WCHAR* out, size_t outSize);
