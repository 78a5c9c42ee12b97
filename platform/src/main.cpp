// The program's entry point: reads the command line and the environment, starts the desktop back
// end and runs the application's WinMain. Bad usage ends the program with code 2 before anything
// opens; a missing display with code 1.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "layer.h"
#include "screen_view.h"
#if defined(_WIN32)
#include "win32_system.h"
#endif

#ifndef TAVRIN_PROGRAM
// Settings flow into one Options record: readEnvironment goes first, then the arguments in order,
// so a later source overwrites an earlier one. parse reduces the outcome to Run, Done or BadUsage,
// and main turns the last two into exit codes before any back end exists. On Run, main picks a
// back end, hands it to startLayer, runs WinMain with the application's part of the command line
// and finishes with stopLayer.
#define TAVRIN_PROGRAM "tavrin-chess"
#endif
#ifndef TAVRIN_VERSION
// Joined to the program name by literal concatenation for --version, so a build that defines it
// has to supply a string literal.
#define TAVRIN_VERSION "unknown"
#endif
// The window class, as the desktop entry's StartupWMClass names it.
#ifndef TAVRIN_WINDOW_CLASS
#define TAVRIN_WINDOW_CLASS TAVRIN_PROGRAM
#endif

namespace {
// The platform's demonstration program shares this entry point; it also takes --headless (no
// window, for its process tests, which end it with its own quit-after=N) and passes words that do
// not start with "--" on to its WinMain.
#ifdef TAVRIN_DEMO_ENTRY
constexpr bool DemoEntry = true;
#else
// As a constant it keeps the demonstration branches in parse compiled in either build; with false,
// --headless ends as an unknown option.
constexpr bool DemoEntry = false;
#endif

// Goes to stdout for --help and to stderr after the message in badUsage. The limits named here
// have to agree with those in applySetting.
constexpr const char* Usage =
    "Usage: " TAVRIN_PROGRAM
    " [OPTION]...\n"
    "Chess against the computer on a 240 x 320 screen, played with four direction keys, an action\n"
    "key, Back and two soft keys: on a keyboard the arrows, Enter, Escape, F1 and F2; on a game\n"
    "controller the d-pad or left stick, A, B, Back/Select and Start. The mouse is the stylus.\n"
    "\n"
    "  --scale=N          window scale, 1 to 8 (default 2, or 1 where 2 does not fit the\n"
    "                     display); ignored with --fullscreen\n"
    "  --colors=16        the two-tone board of a 16-colour display (--colours=16 also)\n"
    "  --fullscreen       full screen at the largest whole-number scale that fits, centred\n"
    "  --rotate=DEG       0, 90 or 270: turn the picture clockwise for landscape screens\n"
    "  --full-speed       think without the 1 ms pauses when the machine has more than one core\n"
    "  --dump-frame=FILE  also write the screen to FILE (PNG) whenever it changes, for tests\n"
    "  --help             show this text and end\n"
    "  --version          show the version and end\n"
    "\n"
    "The environment may give the same settings (the command line wins): TAVRIN_SCALE=N,\n"
    "TAVRIN_COLORS=16, TAVRIN_FULLSCREEN=1, TAVRIN_ROTATE=DEG, TAVRIN_FULL_SPEED=1; and\n"
    "TAVRIN_FONT_DIR=FOLDER takes the DejaVu Sans fonts from FOLDER.\n"
    "The game in progress is saved after every computer move and comes back at the next start,\n"
    "under ${XDG_CONFIG_HOME:-~/.config}/tavrin/registry/.\n"
    "The program ends when its window is closed (the window manager's close button or key, such\n"
    "as Alt+F4); nothing inside the game quits, as on the device.\n"
    "Exit status: 0 normal end, 1 no usable display, 2 bad usage.\n";

// The initial values hold for whatever neither the environment nor the command line mentions.
struct Options {
    bool headless = false;
    bool sixteenColours = false;
    bool fullSpeed = false;
    hh::DisplayOptions display;
    std::string dumpFrame;
    std::string rest;  // the application's part of the command line
};

// Done follows --help or --version; with BadUsage the message is already on stderr.
enum class Parsed { Run, Done, BadUsage };

// Returns the result so that parse can report and leave in one statement.
Parsed badUsage(const std::string& what) {
    std::fprintf(stderr, "%s: %s\n%s", TAVRIN_PROGRAM, what.c_str(), Usage);
    return Parsed::BadUsage;
}

// A whole decimal number from low to high; anything else (empty, signs, "3x") is refused.
bool readNumber(const std::string& text, int low, int high, int& value) {
    // Three digits at most keep n at or below 999, so it cannot overflow; "0270" is refused for
    // its length alone.
    if (text.empty() || text.size() > 3) return false;
    int n = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return false;
        n = n * 10 + (c - '0');
    }
    if (n < low || n > high) return false;
    // Written only on success: a refused number leaves the caller's setting as it was.
    value = n;
    return true;
}

// One setting, from an option ("--scale=3") or a variable ("TAVRIN_SCALE=3"); shown names it.
bool applySetting(const std::string& name, const std::string& value, const std::string& shown, Options& o,
                  std::string& problem) {
    if (name == "scale") {
        if (readNumber(value, 1, 8, o.display.scale)) return true;
        problem = shown + ": the scale is a whole number from 1 to 8";
    } else if (name == "colors" || name == "colours") {
        // The assignment yields true, so this stores the setting and reports success in one step.
        if (value == "16") return o.sixteenColours = true;
        problem = shown + ": the only other colour setting is 16";
    } else if (name == "rotate") {
        // The range alone would let 45 through, so the number waits in a local until
        // isValidRotation has accepted it.
        int degrees = -1;
        if (readNumber(value, 0, 270, degrees) && hh::isValidRotation(degrees)) {
            o.display.rotation = degrees;
            return true;
        }
        problem = shown + ": the picture turns by 0, 90 or 270 degrees";
    } else if (name == "fullscreen" || name == "full-speed") {
        // Variables say 1 (on) or 0 (off); the options, which take no value, come here as 1.
        if (value != "1" && value != "0") {
            problem = shown + ": takes 1 (on) or 0 (off)";
            return false;
        }
        (name == "fullscreen" ? o.display.fullscreen : o.fullSpeed) = value == "1";
        return true;
    }
    // A known name with a bad value has set problem by now, while an unknown name has left it
    // untouched; parse tells the two apart by whether it is empty.
    return false;
}

// Stops at the first bad variable. It runs before the arguments are looked at, so such a variable
// ends the program even if an option sets the same thing.
bool readEnvironment(Options& o, std::string& problem) {
    static constexpr const char* variables[][2] = {{"TAVRIN_SCALE", "scale"},
                                                   {"TAVRIN_COLORS", "colors"},
                                                   {"TAVRIN_FULLSCREEN", "fullscreen"},
                                                   {"TAVRIN_ROTATE", "rotate"},
                                                   {"TAVRIN_FULL_SPEED", "full-speed"}};
    for (const auto& [variable, name] : variables) {
        const char* value = std::getenv(variable);
        // A variable that is set but empty counts as unset.
        if (!value || !*value) continue;
        if (!applySetting(name, value, std::string(variable) + "=" + value, o, problem)) {
            if (problem.empty()) problem = std::string(variable) + "=" + value + ": not understood";
            return false;
        }
    }
    return true;
}

// The special forms are tried first and leave the loop body by return or continue; what remains is
// a flag or a --name=value pair for applySetting.
Parsed parse(int argc, char** argv, Options& o) {
    std::string problem;
    if (!readEnvironment(o, problem)) return badUsage(problem);
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--help") {
            std::fputs(Usage, stdout);
            return Parsed::Done;
        }
        if (a == "--version") {
            std::puts(TAVRIN_PROGRAM " " TAVRIN_VERSION);
            return Parsed::Done;
        }
        if (DemoEntry && a == "--headless") {
            o.headless = true;
            continue;
        }
        // The prefix is 13 characters long, so the size test demands a file name; without one the
        // argument falls through and ends as an unknown option.
        if (a.rfind("--dump-frame=", 0) == 0 && a.size() > 13) {
            o.dumpFrame = a.substr(13);
            continue;
        }
        if (DemoEntry && a.rfind("--", 0) != 0) {
            if (!o.rest.empty()) o.rest += ' ';
            o.rest += a;
            continue;
        }
        if (a.rfind("--", 0) != 0) return badUsage("unexpected argument '" + a + "'");
        const size_t equals = a.find('=');
        // The argument starts with "--" here, so an equals sign is at index 2 or later and the
        // subtraction cannot wrap. In "--scale=3" it is at 7, which gives the 5 characters
        // "scale".
        const std::string name = a.substr(2, equals == std::string::npos ? std::string::npos : equals - 2);
        const bool flag = name == "fullscreen" || name == "full-speed";
        if (flag && equals != std::string::npos) return badUsage(a + ": takes no value");
        if (!flag && equals == std::string::npos) {
            // A known name without its value gets an example to copy; other names are reported as
            // unknown.
            if (name == "scale" || name == "colors" || name == "colours" || name == "rotate")
                return badUsage(a + ": needs a value, as in " + a + "=" +
                                (name == "rotate"  ? "90"
                                 : name == "scale" ? "3"
                                                   : "16"));
            return badUsage("unknown option '" + a + "'");
        }
        const std::string value = flag ? "1" : a.substr(equals + 1);
        // Emptied so that a message found after the call belongs to this argument.
        problem.clear();
        if (!applySetting(name, value, a, o, problem))
            return badUsage(problem.empty() ? "unknown option '" + a + "'" : problem);
    }
    // The platform does not act on this setting itself: it travels to WinMain as text, ahead of
    // any other words.
    if (o.fullSpeed) o.rest = o.rest.empty() ? "--full-speed" : "--full-speed " + o.rest;
    return Parsed::Run;
}
}  // namespace

int main(int argc, char** argv) {
#if defined(_WIN32)
    // Comes before parse, which may already print the usage text or an error.
    hh::win32::useParentConsole();
#endif
    Options options;
    // Comes from the build, not from the user; parse leaves it alone.
    options.display.windowClass = TAVRIN_WINDOW_CLASS;
    switch (parse(argc, argv, options)) {
        case Parsed::Done:
            return 0;
        case Parsed::BadUsage:
            return 2;
        case Parsed::Run:
            break;
    }
    bool noDisplay = false;
    std::unique_ptr<hh::Backend> backend;
    if (options.headless) {
        backend = hh::makeHeadlessBackend(false);
    } else {
        std::string error;
        bool tooSmall = false;
        backend = hh::makeSdlBackend(options.display, error, tooSmall);
        // Checked before hasDisplay because this case ends at once, without starting the layer.
        if (tooSmall) {
            std::fprintf(stderr, "%s: %s\n", TAVRIN_PROGRAM, error.c_str());
            return 1;
        }
        // Without a display the application still runs on the back end that was returned;
        // noDisplay then makes the exit code 1 whatever WinMain gives.
        if (!backend->hasDisplay()) {
            noDisplay = true;
            std::fprintf(stderr, "%s: no display: %s\n", TAVRIN_PROGRAM, error.c_str());
        }
    }
    // Takes ownership, so backend is null afterwards. The false leaves test mode off and the true
    // lets this copy answer window searches from other processes.
    hh::startLayer(std::move(backend), false, options.sixteenColours, true);
    hh::layer().dumpFramePath = options.dumpFrame;
    // A named string, since WinMain takes a writable pointer that has to stay valid for the whole
    // run.
    std::u16string commandLine = hh::fromUtf8(options.rest);
    int result = WinMain(hh::layerInstance(), nullptr, commandLine.data(), SW_SHOW);
    hh::stopLayer();
    return noDisplay ? 1 : result;
}
