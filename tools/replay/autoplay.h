#pragma once
// varnok-replay --autoplay [--player beginner|casual|skilled|expert [--seed N]]
//                         [--max-frames N] [--folder DIR] LEVELFILE
// Plays a level as a perfect player would, looking only at what each frame
// shows: every shown raider is shot and every shown animal saved, in the
// frame's event step. With --player a person of that skill plays instead
// (play/players/human_player.h). The last line printed is one JSON object:
//   {"won": true|false, "frames": N, "LowestPlayerHP": N}
// with "profile" and "seed" added for a person.
#include <string>

// True when argv holds the option (the tool's modes are picked by these).
bool HasArgument(int argc, char** argv, const std::string& option);

// The autoplay program; its exit code: 0 when the level was won, 1 when not,
// 2 for bad arguments. The run itself is RunLevel (play/players/headless_run.h).
int AutoplayMain(int argc, char** argv);
