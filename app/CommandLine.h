#pragma once
// What the player asked for on the command line. The game itself takes no options:
// it plays its one table in its working folder. The command line only asks for the
// help or the version, which are printed and end the run before any window opens or
// any file is touched; anything else it does not know ends the run with status 2.
// Each option is one entry of the table in CommandLine.cpp.

#include <optional>
#include <string>

class CommandLine {
public:
    CommandLine(int argc, const char* const* argv);

    // Prints what the command line asked for and returns the run's exit status (0 for
    // the help and the version, 2 for an argument it does not know, 1 when standard
    // output cannot take the answer); nothing when the game is to be played.
    std::optional<int> answerWithoutPlaying() const;

private:
    enum class Request { play, printHelp, printVersion, refuse };

    Request request = Request::play;
    std::string unknownArgument;   ///< for refuse: the first argument it did not know
};
