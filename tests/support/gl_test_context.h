#pragma once

// Opens, once per test process, the program's real 1024 x 768 window with its GL
// context (SDL under the X display of the test run) and sets the fixed GL state.
// Fails the calling test when no context can be made.
void requireGlContext();
