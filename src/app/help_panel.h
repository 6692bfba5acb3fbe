#pragma once

class Engine;

// The lines of the F1 panel: the current values, then the keys. Allocated once; a
// value too long for its line is cut at the line's end.
constexpr int kHelpPanelLines = 22;
constexpr int kHelpPanelColumns = 56;
extern char helpPanelText[kHelpPanelLines][kHelpPanelColumns];

// The panel's lines about the keys, "Keys" first; quorvel --help prints them too.
extern const char* const helpKeyLines[];
extern const int helpKeyLineCount;

// Writes the engine's current values into helpPanelText.
void formatHelpPanel(const Engine& engine);
