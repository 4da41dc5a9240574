#pragma once
// Ending the process. The game ends with status 255 on an unrecoverable load error
// or a broken collision invariant, and with 0 through the one shutdown path.

inline constexpr int kFatalExitStatus = 255;

// Ends the process at once with status 255 (standard streams are flushed).
[[noreturn]] void exitFatal();
