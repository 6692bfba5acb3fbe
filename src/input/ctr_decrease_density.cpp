/*
 * Hands stepParameter a reference to uniformDensity, which it lowers and prints.
 */
#include "input/ctr_decrease_density.h"

#include "app/engine.h"
#include "input/parameter_step.h"

void CTRDecreaseDensity::keyHeld() {
    stepParameter(Engine::engine->uniformDensity, -1, "Engine::engine->uniformDensity=%f\n");
}
