/*
 * Lowers the engine's weight in place, printing it each dispatch.
 */
#include "input/ctr_decrease_weight.h"

#include "app/engine.h"
#include "input/parameter_step.h"

void CTRDecreaseWeight::keyHeld() {
    stepParameter(Engine::engine->uniformWeight, -1, "Engine::engine->uniformWeight=%f\n");
}
