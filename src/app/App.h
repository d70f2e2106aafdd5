#pragma once
// The binary's whole life: options, backend, frame loop. Returns the exit status: 0 done,
// 1 a runtime failure (no display, no assets, a script line that could not run), 2 a bad
// command line.
int RunApp(int argc, const char* const* argv);
