/*
 * Adds one frame-scaled step to the engine's decay through stepParameter.
 */
#include "input/ctr_increase_decay.h"

#include "app/engine.h"
#include "input/parameter_step.h"

void CTRIncreaseDecay::keyHeld() {
    stepParameter(Engine::engine->uniformDecay, 1, "Engine::engine->uniformDecay=%f\n");
}
