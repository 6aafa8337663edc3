/*
 * Turns the command line into one GameOptions and passes it to GameApp::Run, whose return value
 * becomes the exit code of the process. Each option is bound by reference to a field, so parsing
 * writes straight into the struct, which must stay alive until the parse is done. Options without
 * a default here leave the field at its initial value when they are absent.
 */
#include <CLI/CLI.hpp>

#include "client/app/GameApp.h"

int main(int argc, char** argv) {
    GameOptions options;
    CLI::App cli{"Bingo: play matches on one to four cards against a room of players."};
    cli.add_flag("--headless", options.headless,
                 "Run without a window: no drawing, no sound, a virtual clock of 20 ms frames run as fast as possible");
    cli.add_option("--seconds", options.seconds, "Quit after this many seconds of game time");
    cli.add_option("--screenshot", options.screenshot,
                   "Write a PNG of the screen at the game time given by --at, then quit (needs no display)");
    cli.add_option("--at", options.screenshotAt, "Game time in seconds for --screenshot")->default_val(0);
    cli.add_option("--size", options.size, "Window or screenshot size in pixels, as WIDTHxHEIGHT")
        ->default_val("540x960");
    cli.add_option("--data-dir", options.dataDir,
                   "Keep every file the game writes (settings, caches, the local server's database, logs) here");
    cli.add_option("--server", options.server, "Play against the server at this address instead of a local one");
    // The range check runs during parsing, so 0 or 5 ends the program with an error message before
    // the game starts. Without the option the field is left alone.
    cli.add_option("--match", options.match,
                   "Sign in as a guest and open a match on this many cards (1 to 4) at once, skipping the title "
                   "and the lobby; with --headless, --seed, --screenshot and --at it shows or measures a match")
        ->check(CLI::Range(1, 4));
    // The link to --match is only in the help text; the parser accepts the flag alone and passes
    // it on as it is.
    cli.add_flag("--autoplay", options.autoplay,
                 "With --match: daub every called number within half a second of its call");
    cli.add_option("--matches", options.matches,
                   "With --autoplay: play this many matches from the title on, touching what a player touches, "
                   "and print one JSON line per match")
        ->check(CLI::Range(1, 100000));
    // The default is a value inside the checked range, so a run that omits the option has the same
    // 1 to 4 guarantee as one that gives it.
    cli.add_option("--cards", options.cards, "With --matches: the card count each match chooses")
        ->default_val(4)
        ->check(CLI::Range(1, 4));
    cli.add_option("--seed", options.seed,
                   "Seed the random draws, so a run can be replayed (balls, cards' items, names)");
    cli.add_flag("--debug", options.debugLog, "Write debug lines to the log");
    cli.add_flag("--ads-no-fill", options.adsFailToFill, "Every ad fails to load, as with no ad to show");
    cli.add_option("--store-mode", options.storeMode,
                   "How the test store answers a confirmed purchase: normal, deferred (waits for an approval that "
                   "never comes in this run) or failing (declines the payment)")
        ->default_val("normal");
    cli.footer(
        "The game keeps its files (settings, caches, bingo.log, the local server's database in server/) in\n"
        "$XDG_DATA_HOME/bingo, which is ~/.local/share/bingo unless XDG_DATA_HOME is set, or in --data-dir.");
    // The macro returns from main on a parse error, and also after printing the text for --help,
    // so Run is reached only with options that parsed. All options must be registered above it.
    CLI11_PARSE(cli, argc, argv);
    return GameApp::Run(options);
}
