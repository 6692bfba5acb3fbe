#pragma once

// A connection of this process's own to the X display of $DISPLAY, held while SDL
// starts. SDL's X11 driver opens a first connection only to see that the display
// answers and closes it again before it opens the ones it keeps; a server that resets
// when its last client leaves (a plain Xvfb, xvfb-run's) would go down between the two
// and drop or refuse the next connection. A held connection keeps the server from
// ever seeing its last client leave.

// Connects unless a connection is held already. True when one is held: the display
// answers. A server that is resetting just then is asked again for a moment.
bool holdDisplayConnection();

// Lets the held connection go (once SDL holds its own); nothing when none is held.
void releaseDisplayConnection();
