#include "tools/tablecheck/CheckOptions.h"

#include <charconv>
#include <cmath>
#include <cstring>

namespace {

bool parseInt(const char* text, long low, long high, long& value) {
    const char* end = text + std::strlen(text);
    const auto [stop, failure] = std::from_chars(text, end, value);
    return failure == std::errc() && stop == end && value >= low && value <= high;
}

bool parseFloat(const char* text, float low, float high, float& value) {
    const char* end = text + std::strlen(text);
    const auto [stop, failure] = std::from_chars(text, end, value);
    return failure == std::errc() && stop == end && std::isfinite(value) && value >= low && value <= high;
}

// "A,B" as two floats in range.
bool parsePair(const char* text, float low, float high, float& a, float& b) {
    const char* comma = std::strchr(text, ',');
    if (comma == nullptr) return false;
    const std::string first(text, comma);
    return parseFloat(first.c_str(), low, high, a) && parseFloat(comma + 1, low, high, b);
}

bool parsePolicies(const char* text, std::vector<PolicyKind>& policies) {
    policies.clear();
    std::string list = text;
    size_t start = 0;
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

constexpr long kMostBalls = 10'000'000;
constexpr long kMostWorkers = 1024;
constexpr float kFastestLaunch = 1000.0f;  // units/s
constexpr float kLongestBall = 3600.0f;    // s
constexpr float kTableReach = 1000.0f;     // units either way for a start point

}  // namespace

const char* checkUsage() {
    return "usage: tablecheck [options] LEVEL_FILE\n"
           "Plays seeded balls through the game's physics and rules on the level (its folder holds\n"
           "its textures and height.txt, made there when missing) and reports what they did and every\n"
           "fault found. Exit status: 0 no fault, 1 faults found, 2 bad command line or level.\n"
           "  --balls N           balls per policy (default 2000)\n"
           "  --policies LIST     comma-separated from none, random, aim (default all three)\n"
           "  --seed S            ball n of a policy plays from seed S + n (default 1)\n"
           "  --threads N         worker processes (default: one per core)\n"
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
           "  --help              this text\n";
}

bool parseCheckOptions(int argc, char** argv, CheckOptions& options, std::string& error, bool& helpAsked) {
    helpAsked = false;
    for (int i = 1; i < argc; ++i) {
        const std::string option = argv[i];
        const char* value = i + 1 < argc ? argv[i + 1] : nullptr;
        auto takes = [&](const char* what) {
            if (value == nullptr) error = option + " needs " + what;
            return value != nullptr;
        };
        auto bad = [&](const char* what) {
            error = option + " " + value + ": " + what;
            return false;
        };
        long number = 0;
        if (option == "--help" || option == "-h") {
            helpAsked = true;
            return false;
        } else if (option == "--json") {
            options.json = true;
        } else if (option == "--trace") {
            options.trace = true;
        } else if (option == "--no-flipper-probes") {
            options.flipperProbes = false;
        } else if (option == "--balls") {
            if (!takes("a count")) return false;
            if (!parseInt(value, 0, kMostBalls, number)) return bad("is not a count from 0 to 10000000");
            options.ballsPerPolicy = static_cast<int>(number);
            ++i;
        } else if (option == "--threads" || option == "-j") {
            if (!takes("a count")) return false;
            if (!parseInt(value, 1, kMostWorkers, number)) return bad("is not a count from 1 to 1024");
            options.workers = static_cast<int>(number);
            ++i;
        } else if (option == "--seed") {
            if (!takes("a number")) return false;
            if (!parseInt(value, 0, 4294967295L, number)) return bad("is not a number from 0 to 4294967295");
            options.seed = static_cast<std::uint32_t>(number);
            ++i;
        } else if (option == "--policies") {
            if (!takes("a list")) return false;
            if (!parsePolicies(value, options.policies)) return bad("is not a list of none, random, aim");
            ++i;
        } else if (option == "--launch") {
            if (!takes("LOW,HIGH")) return false;
            if (!parsePair(value, 0.0f, kFastestLaunch, options.launchLow, options.launchHigh) ||
                options.launchLow > options.launchHigh) {
                return bad("is not LOW,HIGH with 0 <= LOW <= HIGH <= 1000");
            }
            ++i;
        } else if (option == "--ball-seconds") {
            if (!takes("seconds")) return false;
            if (!parseFloat(value, 1.0f, kLongestBall, options.ballSeconds)) return bad("is not from 1 to 3600");
            ++i;
        } else if (option == "--slow-step-ms") {
            if (!takes("milliseconds")) return false;
            if (!parseFloat(value, 0.0f, 1000.0f, options.slowStepMs)) return bad("is not from 0 to 1000");
            ++i;
        } else if (option == "--inlane") {
            if (!takes("X,Z")) return false;
            if (!parsePair(value, -kTableReach, kTableReach, options.inlaneX, options.inlaneZ)) {
                return bad("is not X,Z");
            }
            options.inlaneGiven = true;
            ++i;
        } else if (option == "--picture") {
            if (!takes("a file name")) return false;
            options.picture = std::strcmp(value, "none") == 0 ? "" : value;
            ++i;
        } else if (option == "--faults-shown") {
            if (!takes("a count")) return false;
            if (!parseInt(value, 0, kMostBalls, number)) return bad("is not a count");
            options.faultsShown = static_cast<int>(number);
            ++i;
        } else if (!option.empty() && option[0] == '-') {
            error = "unknown option " + option + " (see --help)";
            return false;
        } else if (options.levelFile.empty()) {
            options.levelFile = option;
        } else {
            error = "one level file only: " + option;
            return false;
        }
    }
    if (options.levelFile.empty()) {
        error = "no level file given (see --help)";
        return false;
    }
    return true;
}
