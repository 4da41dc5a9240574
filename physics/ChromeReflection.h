#pragma once
// The ball's chrome: what a polished steel ball shows of the room it is in, as a
// sphere map (a bright sky with two window lights above, a dark horizon, the
// playfield's blue below) painted in code the first time it is needed. Between begin
// and end, whatever is drawn takes its colour from the map at its normal as seen from
// the eye, times its lit colour, with the lights' highlights added on top. Needs a
// current GL context.

void beginChromeReflection();
void endChromeReflection();
