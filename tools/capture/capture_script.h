#pragma once

#include <string>
#include <vector>

// One scripted action, applied at the start of frame `frame` (the first frame is 1),
// before Engine::update reads its input, or, for Shoot, after Engine::render.
struct ScriptCommand {
    enum class Kind { Press, Release, Tap, Drag, Move, Wheel, Shoot, Quit };
    int frame = 0;
    Kind kind = Kind::Quit;
    int key = 0;      // Press, Release, Tap: SDL key code; Wheel: SDL's wheel button
    int x = 0, y = 0; // Drag: pointer movement; Move: pointer position; Wheel: x notches
    std::string file; // Shoot: PNG file name, no directory
    int line = 0;     // where it came from, for messages
};

// The commands of a script in the order they apply: by frame, and within a frame in
// the order of the file. `tap KEY` is a press and a release both before its frame reads
// the keys: only their events show it, as for a tap shorter than a frame.
struct CaptureScript {
    std::vector<ScriptCommand> commands;
    // The highest frame any command names; 0 for an empty script.
    int lastFrame() const;
    bool hasQuit() const;
};

// Pointer position before the first scripted move: the window's centre.
constexpr int kScriptPointerStartX = 512;
constexpr int kScriptPointerStartY = 384;

// Parses the text of a script. Every bad line adds one message of the form
// "NAME:LINE: what is wrong" to `errors`, with NAME the given script name; the script
// is usable only when no message was added.
CaptureScript parseCaptureScript(const std::string& name, const std::string& text,
                                 std::vector<std::string>& errors);

// The SDL key code for a script key name in any case ("w", "space", "Up", "Delete",
// "F12"), or -1.
int scriptKeyCode(const std::string& name);
