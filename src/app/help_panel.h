#pragma once

#include "app/shaft_parameters.h"

class Engine;

// The lines of the F1 panel: the current values, then the keys (two lines for each
// light-shaft parameter, fifteen for the rest). Allocated once; a value too long for
// its line is cut at the line's end.
constexpr int kHelpPanelLines = 15 + 2 * int(kShaftParameterCount);
constexpr int kHelpPanelColumns = 56;
extern char helpPanelText[kHelpPanelLines][kHelpPanelColumns];

// The panel's lines about the keys, "Keys" first, which quorvel --help prints too.
constexpr int kHelpKeyLineCount = 11 + int(kShaftParameterCount);
// Writes them into `lines`, kHelpKeyLineCount of them.
void formatHelpKeyLines(char (*lines)[kHelpPanelColumns]);

// Writes the engine's current values into helpPanelText.
void formatHelpPanel(const Engine& engine);
