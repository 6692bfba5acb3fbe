/*
 * Keeps the handler list and, once per dispatch, lets readKey decide which callback each handler
 * gets.
 */
#include "input/keyboard_key_hander.h"

void registerKeyHandler(std::vector<KeyboardKeyHander*>& handlers, KeyboardKeyHander* handler) {
    handlers.push_back(handler);
}

void dispatchKeyHandlers(std::vector<KeyboardKeyHander*>& handlers, const uint8_t* keys,
                         const KeyPresses& presses) {
    // A callback must not register handlers: push_back may reallocate the array during this loop.
    for (KeyboardKeyHander* handler : handlers) {
        switch (readKey(keys[handler->key] != 0, presses.count(handler->key), handler->wasDown,
                        handler->pendingPresses)) {
        case KeyAct::Pressed:
            handler->keyPressed();
            break;
        case KeyAct::Held:
            handler->keyHeld();
            break;
        case KeyAct::None:
            break;
        }
    }
}
