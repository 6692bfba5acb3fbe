#pragma once

// Opens, once per test process, the program's real 1024 x 768 window with its GL
// context (SDL under the X display of the test run) and sets the fixed GL state.
// Fails the calling test when no context can be made.
void requireGlContext();

// glutSolidSphere draws from client arrays, which a buffer left bound by an earlier
// test's models would turn into offsets. Looked up directly because the entry-point
// table may have been emptied for the next test's driver.
void unbindArrayBuffer();
