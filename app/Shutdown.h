#pragma once
// The one shutdown path: releases the rendering context, writes the top scores and ends the process with status 0.
[[noreturn]] void shutdownGame();
