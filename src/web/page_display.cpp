// The page's window is its canvas: there is no X display whose connection to hold.
#include "app/display_connection.h"

bool holdDisplayConnection() {
    return true;
}

void releaseDisplayConnection() {}
