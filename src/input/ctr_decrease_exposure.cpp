/*
 * Sign -1 makes stepParameter subtract this frame's step from the exposure.
 */
#include "input/ctr_decrease_exposure.h"

#include "app/engine.h"
#include "input/parameter_step.h"

void CTRDecreaseExposure::keyHeld() {
    stepParameter(Engine::engine->uniformExposure, -1, "Engine::engine->uniformExposure=%f\n");
}
