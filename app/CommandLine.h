#pragma once
// What the player asked for on the command line. The game itself takes no options:
// it plays its one table in its working folder. The command line asks for the help or
// the version, which are printed and end the run before any window opens or any file
// is touched, or for a replay to be shown in the window (--replay FILE, or
// --replay=FILE) instead of a game; anything else it does not know ends the run with
// status 2. Each option is one entry of the table in CommandLine.cpp.

#include <optional>
#include <string>

class CommandLine {
public:
    CommandLine(int argc, const char* const* argv);

    // Prints what the command line asked for and returns the run's exit status (0 for
    // the help and the version, 2 for an argument it does not know, 1 when standard
    // output cannot take the answer); nothing when the game is to be played.
    std::optional<int> answerWithoutPlaying() const;

    // The replay file to show; empty when a game is to be played.
    const std::string& replayFile() const { return replay; }

private:
    enum class Request { play, printHelp, printVersion, refuse };

    void takeReplay(const char* const* argv, int argc, int& index);

    Request request = Request::play;
    std::string unknownArgument;   ///< for refuse: the first argument it did not know
    std::string replay;
};
