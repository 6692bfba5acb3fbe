/*
 * Sign +1 makes stepParameter add this frame's step to the exposure.
 */
#include "input/ctr_increase_exposure.h"

#include "app/engine.h"
#include "input/parameter_step.h"

void CTRIncreaseExposure::keyHeld() {
    stepParameter(Engine::engine->uniformExposure, 1, "Engine::engine->uniformExposure=%f\n");
}
