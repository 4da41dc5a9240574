/*
 * Turns the arguments into one request and, when that request is not to play, answers it in text
 * with an exit status. The constructor only scans and stores: it prints nothing, so the help, the
 * version or the refusal appears only once answerWithoutPlaying() is called. The option table
 * serves both sides, since the scan compares against the same entries the help is printed from. A
 * replay leaves the request at play, and its path waits in the replay member.
 */
#include "app/CommandLine.h"

#include <cstdio>
#include <cstring>

#include "platform/StandardError.h"

namespace {
// The installed command's name and the release, from the build.
constexpr const char* kCommand = PINBALL_COMMAND;
constexpr const char* kRelease = PINBALL_VERSION;

constexpr int kAnsweredStatus = 0;
constexpr int kUnwritableAnswerStatus = 1;   // standard output closed or full
constexpr int kUnknownArgumentStatus = 2;    // the usual status of a command-line mistake

struct Option {
    const char* name;
    const char* value;     ///< what follows it ("" = nothing)
    const char* meaning;   ///< its line in the help
};

constexpr Option kHelpOption{"--help", "", "print this help and end"};
constexpr Option kVersionOption{"--version", "", "print the version and end"};
constexpr Option kReplayOption{"--replay", "FILE", "show the recorded game in FILE instead of playing"};
constexpr const Option* kOptions[] = {&kHelpOption, &kVersionOption, &kReplayOption};

// The flush is part of the test: stdout is buffered, so a full disk may show up only there, after
// fwrite has taken every byte.
bool writeStandardOutput(const std::string& text) {
    return std::fwrite(text.data(), 1, text.size(), stdout) == text.size() && std::fflush(stdout) == 0;
}

std::string helpText() {
    std::string text = std::string(kCommand) + ": a 3D pinball table in a window of its own.\n";
    text += std::string("Usage: ") + kCommand + " [OPTION]\n";
    for (const Option* option : kOptions) {
        const std::string named = std::string(option->name) + (*option->value != '\0' ? " " : "") + option->value;
        // The longest line, that of --replay, takes 68 characters with its newline; one of more
        // than 95 would be cut short and lose its newline.
        char line[96];
        std::snprintf(line, sizeof line, "  %-16s%s\n", named.c_str(), option->meaning);
        text += line;
    }
    text += std::string("Hold H in the game for the keys; the manual page ") + kCommand + "(6) has them all.\n";
    return text;
}
}  // namespace

// An unknown argument ends the scan at once and outranks a help or version seen before it: "--help
// --foo" is refused, naming --foo. Help and version are settled only after the loop, so their
// order does not matter, and help wins over version, and either over a replay.
CommandLine::CommandLine(int argc, const char* const* argv) {
    bool help = false;
    bool version = false;
    for (int index = 1; index < argc; ++index) {
        const char* argument = argv[index];
        if (std::strcmp(argument, kHelpOption.name) == 0) {
            help = true;
        } else if (std::strcmp(argument, kVersionOption.name) == 0) {
            version = true;
        } else if (std::strncmp(argument, kReplayOption.name, std::strlen(kReplayOption.name)) == 0) {
            takeReplay(argv, argc, index);
            if (request == Request::refuse) return;
        } else {
            request = Request::refuse;
            unknownArgument = argument;
            return;
        }
    }
    if (help) {
        request = Request::printHelp;
    } else if (version) {
        request = Request::printVersion;
    }
}

// --replay FILE or --replay=FILE; anything else that begins --replay is unknown, as
// is a second replay or one without its file.
void CommandLine::takeReplay(const char* const* argv, int argc, int& index) {
    const char* argument = argv[index];
    const char* rest = argument + std::strlen(kReplayOption.name);
    const char* file = nullptr;
    if (*rest == '=') {
        file = rest + 1;
    } else if (*rest == '\0' && index + 1 < argc) {
        // Moves the constructor's loop past the file name, so that it is not read as an option
        // too: in "--replay --help" the file is the one named --help.
        file = argv[++index];
    }
    if (file == nullptr || *file == '\0' || !replay.empty()) {
        request = Request::refuse;
        unknownArgument = argument;
        return;
    }
    replay = file;
}

std::optional<int> CommandLine::answerWithoutPlaying() const {
    std::string answer;
    switch (request) {
        case Request::play:
            return std::nullopt;
        case Request::refuse:
            printStandardError("%s: unknown argument \"%s\"; %s --help lists the ones it takes\n", kCommand,
                               unknownArgument.c_str(), kCommand);
            return kUnknownArgumentStatus;
        case Request::printHelp:
            answer = helpText();
            break;
        case Request::printVersion:
            answer = std::string(kCommand) + " " + kRelease + "\n";
            break;
    }
    if (writeStandardOutput(answer)) return kAnsweredStatus;
    printStandardError("%s: cannot write to standard output\n", kCommand);
    return kUnwritableAnswerStatus;
}
