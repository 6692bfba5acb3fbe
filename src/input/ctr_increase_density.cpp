/*
 * Hands stepParameter a reference to uniformDensity, to raise and print.
 */
#include "input/ctr_increase_density.h"

#include "app/engine.h"
#include "input/parameter_step.h"

void CTRIncreaseDensity::keyHeld() {
    stepParameter(Engine::engine->uniformDensity, 1, "Engine::engine->uniformDensity=%f\n");
}
