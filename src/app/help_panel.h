#pragma once

#include "app/key_table.h"
#include "app/shaft_parameters.h"

class Engine;

// The lines of the F1 panel: the current values, then the keys ("Keys" and a line for
// each of kKeyRows, the light-shaft parameters' row a line per parameter). Allocated
// once; a value too long for its line is cut at the line's end.
constexpr int kHelpKeyLineCount = 1 + int(kKeyLineCount);
constexpr int kHelpPanelLines = 4 + int(kShaftParameterCount) + kHelpKeyLineCount;
constexpr int kHelpPanelColumns = 56;
extern char helpPanelText[kHelpPanelLines][kHelpPanelColumns];

// Writes the panel's lines about the keys, "Keys" first, which quorvel --help prints
// too, into `lines`, kHelpKeyLineCount of them.
void formatHelpKeyLines(char (*lines)[kHelpPanelColumns]);

// Writes the engine's current values into helpPanelText.
void formatHelpPanel(const Engine& engine);
