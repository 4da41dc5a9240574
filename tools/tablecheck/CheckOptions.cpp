/*
 * Turns argv into a CheckOptions and stops at the first thing that is wrong. parseCheckOptions
 * lets getopt_long split the command line, hands each option to takeOption, which range-checks the
 * value and writes it straight into the options, and builds a one-line error from the option's
 * long name. The parsers at the top accept a whole string or fail, so stray characters after a
 * number are refused. The words left after the options must come to one level file. Fields are
 * written as they are read: a repeated option overrides the earlier one, and a failed parse leaves
 * the options partly filled.
 */
#include "tools/tablecheck/CheckOptions.h"

#include <getopt.h>

#include <charconv>
#include <cmath>
#include <cstring>

namespace {

// from_chars takes no leading space or plus sign and does not depend on the locale; stop == end
// then refuses leftovers, so "300" passes while "3e2" stops at the e and fails. Empty text and a
// number too big for long fail as well. A number that is merely out of range has already been
// written to value.
bool parseInt(const char* text, long low, long high, long& value) {
    const char* end = text + std::strlen(text);
    const auto [stop, failure] = std::from_chars(text, end, value);
    return failure == std::errc() && stop == end && value >= low && value <= high;
}

// Works as parseInt does, but "1e2" is a valid 100 here. from_chars also reads "inf" and "nan" as
// floats, and isfinite turns them down. value may hold the refused number after a failure.
bool parseFloat(const char* text, float low, float high, float& value) {
    const char* end = text + std::strlen(text);
    const auto [stop, failure] = std::from_chars(text, end, value);
    return failure == std::errc() && stop == end && std::isfinite(value) && value >= low && value <= high;
}

// "A,B" as two floats in range.
bool parsePair(const char* text, float low, float high, float& a, float& b) {
    // The split is at the first comma, so in "5,50,60" the second half is "50,60", which
    // parseFloat refuses at its comma. When only the second half is bad, a has already been
    // changed.
    const char* comma = std::strchr(text, ',');
    if (comma == nullptr) return false;
    const std::string first(text, comma);
    return parseFloat(first.c_str(), low, high, a) && parseFloat(comma + 1, low, high, b);
}

// Replaces the default list, keeping the order given and any name given twice. "none,aim" takes
// "none" from 0 to the comma at 4, then "aim" from 5 to the end. An unknown name fails at once and
// leaves the names before it in the list.
bool parsePolicies(const char* text, std::vector<PolicyKind>& policies) {
    policies.clear();
    std::string list = text;
    size_t start = 0;
    // start may equal the size: after the trailing comma of "aim," it is 4, and the empty name
    // there is looked up like the others instead of being passed over.
    while (start <= list.size()) {
        const size_t comma = list.find(',', start);
        const std::string name = list.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        const std::optional<PolicyKind> kind = policyNamed(name);
        if (!kind) return false;
        policies.push_back(*kind);
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    return !policies.empty();
}

// Small enough for an int, so the casts from long in takeOption lose nothing. It caps balls, games
// and the faults shown.
constexpr long kMostBalls = 10'000'000;
constexpr long kMostWorkers = 1024;
constexpr float kFastestLaunch = 1000.0f;  // units/s
constexpr float kLongestBall = 3600.0f;    // s
constexpr float kTableReach = 1000.0f;     // units either way for a start point

}  // namespace

// The defaults and ranges in this text are typed by hand, so a change to CheckPlan, CheckOptions
// or the limits above has to be repeated here.
const char* checkUsage() {
    return "usage: tablecheck [options] LEVEL_FILE\n"
           "       tablecheck --replay FILE [--trace] LEVEL_FILE\n"
           "Plays seeded balls through the game's physics and rules on the level (its folder holds\n"
           "its textures and height.txt, made there when missing) and reports what they did and every\n"
           "fault found. Exit status: 0 no fault, 1 faults found, 2 bad command line or level.\n"
           "  --balls N           balls per policy (default 2000)\n"
           "  --games N           whole extended games per policy, ball after ball (default 100)\n"
           "  --policies LIST     comma-separated from none, random, aim (default all three)\n"
           "  --seed S            ball n of a policy plays from seed S + n (default 1)\n"
           "  --threads N         threads that play the balls (default: one per core)\n"
           "  --launch LOW,HIGH   launch speeds drawn from this range, units/s (default 5,50)\n"
           "  --ball-seconds S    a ball still in play after S seconds of play is given up (default 300)\n"
           "  --slow-step-ms MS   a step taking more CPU time than this is a fault; 0: off (default 1)\n"
           "  --inlane X,Z        where the left inlane roll of the aim map starts; the right one is\n"
           "                      mirrored between the pivots (default: 1.48 left of and 2.77 above\n"
           "                      the left pivot)\n"
           "  --picture FILE      the PNG seen from above (default tablecheck.png); --picture none: no picture\n"
           "  --no-flipper-probes skip the cradle test and the aim maps\n"
           "  --faults-shown N    faults listed in the text report (default 20; JSON lists all)\n"
           "  --json              the report as JSON instead of text\n"
           "  --trace             every step of every ball on standard output (to replay a fault:\n"
           "                      --policies P --seed SEED --balls 1 --trace)\n"
           "  --replay FILE       play the game's replay in FILE on the level instead, and print its\n"
           "                      final score, balls, frames and whether its state hash is the\n"
           "                      recorded one (exit status 0 it is, 1 it is not, 2 a bad file)\n"
           "  --help              this text\n"
           "An option's value follows it or an = sign: --balls 300 or --balls=300.\n";
}

namespace {

// Every option: its long name, its short one (0: none), and what it takes.
enum OptionCode {
    // getopt_long returns these codes for long options and the plain letter for short ones, so -h
    // and --help share one case. The rest count up from 256, beyond any character, and cannot
    // clash with a letter or with getopt's own ':' and '?' answers.
    kHelp = 'h', kThreads = 'j',
    kBalls = 256, kGames, kPolicies, kSeed, kLaunch, kBallSeconds, kSlowStepMs, kInlane, kPicture, kNoFlipperProbes,
    kFaultsShown, kJson, kTrace, kReplay,
};
// The null flag pointer in each row makes getopt_long return the row's code, and the row of zeros
// ends the table. A new option needs a row here, a case in takeOption and, if it takes a value,
// one in valueNeeded.
const option kLongOptions[] = {
    {"balls", required_argument, nullptr, kBalls},
    {"games", required_argument, nullptr, kGames},
    {"policies", required_argument, nullptr, kPolicies},
    {"seed", required_argument, nullptr, kSeed},
    {"threads", required_argument, nullptr, kThreads},
    {"launch", required_argument, nullptr, kLaunch},
    {"ball-seconds", required_argument, nullptr, kBallSeconds},
    {"slow-step-ms", required_argument, nullptr, kSlowStepMs},
    {"inlane", required_argument, nullptr, kInlane},
    {"picture", required_argument, nullptr, kPicture},
    {"no-flipper-probes", no_argument, nullptr, kNoFlipperProbes},
    {"faults-shown", required_argument, nullptr, kFaultsShown},
    {"json", no_argument, nullptr, kJson},
    {"trace", no_argument, nullptr, kTrace},
    {"replay", required_argument, nullptr, kReplay},
    {"help", no_argument, nullptr, kHelp},
    {nullptr, 0, nullptr, 0},
};
// The leading ':' makes a missing value its own answer; no letters but -h and -j.
constexpr const char* kShortOptions = ":hj:";

// Takes one option's value into the options; empty, or what is wrong with the value.
std::string takeOption(int code, const char* value, CheckOptions& options) {
    // value is null for the options without one, whose cases don't touch it; required_argument
    // guarantees it for the others. The returned text completes the caller's message, as in
    // "--balls x: is not a count from 0 to 10000000".
    long number = 0;
    switch (code) {
    case kJson: options.json = true; return {};
    case kTrace: options.trace = true; return {};
    case kNoFlipperProbes: options.plan.flipperProbes = false; return {};
    case kBalls:
        if (!parseInt(value, 0, kMostBalls, number)) return "is not a count from 0 to 10000000";
        options.plan.ballsPerPolicy = static_cast<int>(number);
        return {};
    case kGames:
        if (!parseInt(value, 0, kMostBalls, number)) return "is not a count from 0 to 10000000";
        options.plan.gamesPerPolicy = static_cast<int>(number);
        return {};
    case kThreads:
        if (!parseInt(value, 1, kMostWorkers, number)) return "is not a count from 1 to 1024";
        options.plan.threads = static_cast<int>(number);
        return {};
    case kSeed:
        // The ceiling is the largest std::uint32_t, so the cast below cannot wrap.
        if (!parseInt(value, 0, 4294967295L, number)) return "is not a number from 0 to 4294967295";
        options.plan.seed = static_cast<std::uint32_t>(number);
        return {};
    case kPolicies:
        if (!parsePolicies(value, options.plan.policies)) return "is not a list of none, random, aim";
        return {};
    case kLaunch:
        // parsePair checks each end against the limits but not their order, so "50,5" gets as far
        // as the comparison and fails there. Equal ends such as "20,20" are allowed and fix the
        // speed.
        if (!parsePair(value, 0.0f, kFastestLaunch, options.plan.launchLow, options.plan.launchHigh) ||
            options.plan.launchLow > options.plan.launchHigh) {
            return "is not LOW,HIGH with 0 <= LOW <= HIGH <= 1000";
        }
        return {};
    case kBallSeconds:
        if (!parseFloat(value, 1.0f, kLongestBall, options.plan.ballSeconds)) return "is not from 1 to 3600";
        return {};
    case kSlowStepMs:
        if (!parseFloat(value, 0.0f, 1000.0f, options.plan.slowStepMs)) return "is not from 0 to 1000";
        return {};
    case kInlane: {
        // Parsed into locals first, so a bad pair leaves the plan's inlane as it was.
        float x = 0.0f, z = 0.0f;
        if (!parsePair(value, -kTableReach, kTableReach, x, z)) return "is not X,Z";
        options.plan.inlane = Vector3{x, 0.0f, z};
        return {};
    }
    // The word none becomes the empty name that stands for no picture; a file really called that
    // has to be written as ./none.
    case kPicture: options.picture = std::strcmp(value, "none") == 0 ? "" : value; return {};
    case kFaultsShown:
        if (!parseInt(value, 0, kMostBalls, number)) return "is not a count";
        options.faultsShown = static_cast<int>(number);
        return {};
    case kReplay: options.replayFile = value; return {};
    }
    return "is not an option";
}

// What a value-taking option needs, for the message when it has none.
const char* valueNeeded(int code) {
    switch (code) {
    case kBalls:
    case kGames:
    case kThreads:
    case kFaultsShown: return "a count";
    case kSeed: return "a number";
    case kPolicies: return "a list";
    case kLaunch: return "LOW,HIGH";
    case kBallSeconds: return "seconds";
    case kSlowStepMs: return "milliseconds";
    case kInlane: return "X,Z";
    case kPicture:
    case kReplay: return "a file name";
    }
    return "a value";
}

// An option's long name, "--balls".
std::string nameOf(int code) {
    // The name test keeps the closing row out: its code is 0, and nameOf(0) would otherwise build
    // a string from a null pointer. A short option is reported by its long name, -j as
    // "--threads".
    for (const option& known : kLongOptions) {
        if (known.val == code && known.name != nullptr) return std::string("--") + known.name;
    }
    return "?";
}

}  // namespace

// Expects options with an empty level file, since emptiness is how a second file is told from the
// first. Whichever comes first decides: "--help --balls x" asks for help, "--balls x --help"
// reports the bad count. getopt keeps its state in globals, so two threads must not parse at once.
bool parseCheckOptions(int argc, char** argv, CheckOptions& options, std::string& error, bool& helpAsked) {
    helpAsked = false;
    opterr = 0;  // the messages are ours, one line each
    optind = 0;  // a fresh scan, also when called again
    for (;;) {
        const int code = getopt_long(argc, argv, kShortOptions, kLongOptions, nullptr);
        if (code == -1) break;
        if (code == kHelp) {
            helpAsked = true;
            return false;
        }
        if (code == '?') {
            // A known option that takes no value was given one; anything else is unknown.
            const std::string written = argv[optind - 1];
            // For "--json=1" optopt holds the code of json, giving "--json takes no value". For an
            // unknown long option it is 0, and for an unknown letter nameOf finds no row;
            // "--bals=3" is then reported as "unknown option --bals", cut at the equals sign.
            error = optopt != 0 && optopt != '?' && nameOf(optopt) != "?"
                        ? nameOf(optopt) + " takes no value"
                        : "unknown option " + written.substr(0, written.find('=')) + " (see --help)";
            return false;
        }
        if (code == ':') {
            // Reached only when the command line ends after the option. In "--balls --json" the
            // second word is taken as the value, and takeOption refuses it.
            error = nameOf(optopt) + " needs " + valueNeeded(optopt);
            return false;
        }
        const std::string problem = takeOption(code, optarg, options);
        if (!problem.empty()) {
            error = nameOf(code) + " " + (optarg != nullptr ? optarg : "") + ": " + problem;
            return false;
        }
    }
    // GNU getopt_long moves the words that are not options behind the others as it scans, so the
    // level file may stand before, between or after the options.
    for (int i = optind; i < argc; ++i) {
        if (!options.plan.levelFile.empty()) {
            error = std::string("one level file only: ") + argv[i];
            return false;
        }
        options.plan.levelFile = argv[i];
    }
    if (options.plan.levelFile.empty()) {
        error = "no level file given (see --help)";
        return false;
    }
    return true;
}
