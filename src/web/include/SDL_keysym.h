#pragma once

// SDL 1.2's key numbers, which the page gives the program as the desktop's SDL does.
#include "web/sdl_keys.h"
