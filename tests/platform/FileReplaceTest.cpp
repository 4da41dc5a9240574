// Replacing a file while being killed: a child process runs one save under ptrace and
// is killed at its first system call, then in the next round at its second, and so on
// until a round's save runs to its end, so that every point of the save between two
// system calls is a place where it died once. Whatever the point, the table reads as
// the old one or the new one: never empty, never cut.

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/ptrace.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>

#include "game/HighScoreTable.h"
#include "platform/FileReplace.h"
#include "support/TempDir.h"
#include "support/Unprivileged.h"

namespace fs = std::filesystem;

namespace {
// Far more system calls than a save makes, sanitizer build included: a save that never
// ends fails the test instead of hanging it.
constexpr int kMaxStops = 2000;

enum class Round { killed, finished, broken };

// Runs the work in a child (as the unprivileged user when asked) and kills it at its
// stop-th system-call stop, the entry or the exit of a call; finished when the work
// ended before that stop.
Round killAtStop(int stop, bool unprivileged, const std::function<void()>& work) {
    const pid_t child = fork();
    if (child < 0) return Round::broken;
    if (child == 0) {
        if (unprivileged && geteuid() == 0 && (setgid(unprivilegedUser()) != 0 || setuid(unprivilegedUser()) != 0)) {
            _exit(2);
        }
        ptrace(PTRACE_TRACEME, 0, nullptr, nullptr);
        raise(SIGSTOP);
        work();
        _exit(0);  // no sanitizer's leak check at exit: it cannot run under a tracer
    }
    int status = 0;
    if (waitpid(child, &status, 0) != child || !WIFSTOPPED(status)) return Round::broken;
    ptrace(PTRACE_SETOPTIONS, child, nullptr, PTRACE_O_TRACESYSGOOD | PTRACE_O_EXITKILL);
    for (int stops = 0; stops < stop;) {
        ptrace(PTRACE_SYSCALL, child, nullptr, nullptr);
        if (waitpid(child, &status, 0) != child) return Round::broken;
        if (WIFEXITED(status)) return WEXITSTATUS(status) == 0 ? Round::finished : Round::broken;
        if (WIFSIGNALED(status)) return Round::broken;
        if (WSTOPSIG(status) == (SIGTRAP | 0x80)) ++stops;
    }
    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
    return Round::killed;
}

std::string textOf(const TopScores& scores) {
    std::string text;
    for (std::int32_t score : scores) text += std::to_string(score) + "\n";
    return text;
}

int filesIn(const fs::path& folder) {
    int files = 0;
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator(folder)) ++files;
    return files;
}
}  // namespace

TEST(FileReplace, AKillAtAnyPointOfASaveLeavesTheOldTableOrTheNewOne) {
    const TopScores kLong = {1234567, 234567, 34567};
    const TopScores kShort = {9, 8, 7};
    const struct {
        const char* what;
        bool inPlace;   ///< the folder takes no new file: the table is rewritten in place
        TopScores before;
        TopScores after;
    } cases[] = {
        {"through a temporary, shorter", false, kLong, kShort},
        {"through a temporary, longer", false, kShort, kLong},
        {"in place, shorter", true, kLong, kShort},
        {"in place, longer", true, kShort, kLong},
    };
    for (const auto& c : cases) {
        ScopedTempDir folder;
        const std::string before = textOf(c.before);
        const std::string after = textOf(c.after);
        folder.write("hiscores.txt", before);
        chmod("hiscores.txt", 0666);
        if (c.inPlace) chmod(folder.path().c_str(), 0555);
        int stop = 0;
        for (Round round = Round::killed; round == Round::killed && stop < kMaxStops; ++stop) {
            folder.write("hiscores.txt", before);
            round = killAtStop(stop, c.inPlace, [&] {
                std::string problem;
                replaceFile("hiscores.txt", after, problem);
            });
            ASSERT_NE(round, Round::broken) << c.what << " at stop " << stop;
            const std::string bytes = folder.read("hiscores.txt");
            ASSERT_FALSE(bytes.empty()) << c.what << ": empty after a kill at stop " << stop;
            TopScores scores;
            std::string problem;
            ASSERT_EQ(readTopScores("hiscores.txt", scores, problem), ScoreFile::read);
            ASSERT_TRUE(scores == c.before || scores == c.after)
                << c.what << " at stop " << stop << ": " << scores[0] << " " << scores[1] << " " << scores[2];
            if (round == Round::finished) {
                EXPECT_EQ(scores, c.after) << c.what;
            }
            ASSERT_LE(filesIn(folder.path()), 2) << c.what << ": the table and at most one temporary";
        }
        EXPECT_LT(stop, kMaxStops) << c.what << ": the save never ended";
        EXPECT_GT(stop, 10) << c.what << ": a save makes more system calls than that";
        chmod(folder.path().c_str(), 0700);
        std::string problem;
        EXPECT_TRUE(replaceFile("hiscores.txt", after, problem)) << problem;
        EXPECT_EQ(filesIn(folder.path()), 1) << c.what << ": the next save removed what a kill left";
    }
}
