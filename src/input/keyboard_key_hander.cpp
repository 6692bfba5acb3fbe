#include "input/keyboard_key_hander.h"

void registerKeyHandler(std::vector<KeyboardKeyHander*>& handlers, KeyboardKeyHander* handler) {
    handlers.push_back(handler);
}

void dispatchKeyHandlers(std::vector<KeyboardKeyHander*>& handlers, const uint8_t* keys) {
    for (KeyboardKeyHander* handler : handlers) {
        if (keys[handler->key]) {
            if (handler->wasDown)
                handler->keyHeld();
            else
                handler->keyPressed();
            handler->wasDown = true;
        } else {
            handler->wasDown = false;
        }
    }
}
