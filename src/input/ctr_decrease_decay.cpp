/*
 * Takes one frame-scaled step off the engine's decay through stepParameter.
 */
#include "input/ctr_decrease_decay.h"

#include "app/engine.h"
#include "input/parameter_step.h"

void CTRDecreaseDecay::keyHeld() {
    stepParameter(Engine::engine->uniformDecay, -1, "Engine::engine->uniformDecay=%f\n");
}
