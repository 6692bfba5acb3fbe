#pragma once

#include <SDL_keysym.h>

#include <cstddef>
#include <cstdint>
#include <iterator>

// The light-shaft parameters: each one's value and uniform location, held as fields of
// the Engine (which derives from this), and the table that says everything else about
// them. Whatever handles a parameter (its keys, the F1 panel, Backspace, the uniform
// upload, the README's key table) reads it from the table, so a new parameter is a
// field pair and an entry here, a uniform in frag_simpleTexture.glsl and a README row.
struct ShaftParameterFields {
    float uniformExposure;
    float uniformDecay;
    float uniformDensity;
    float uniformWeight;
    // In the Engine's shaderProgram; -1 until looked up, or when the program lacks it.
    int32_t exposureLocation = -1;
    int32_t decayLocation = -1;
    int32_t densityLocation = -1;
    int32_t weightLocation = -1;

    // Every value at its start value.
    ShaftParameterFields();
};

// The range a parameter's keys hold it in.
struct ParameterRange {
    float minimum;
    float maximum;
};

struct ShaftParameter {
    float ShaftParameterFields::*value;
    int32_t ShaftParameterFields::*location;
    // The uniform's name in the light-shaft program.
    const char* uniform;
    float start;
    ParameterRange range;
    // How far a held key moves the value per second of unpaused time, and with Shift
    // held as well: slow enough that the whole range takes ten seconds or more.
    float rate;
    float fineRate;
    // SDL key codes, of printable characters: the panel and the README show them as such.
    int32_t raiseKey;
    int32_t lowerKey;
    // The name in the line a key prints, "Engine::engine-><consoleLabel>=<value>".
    const char* consoleLabel;
    // The name on the F1 panel and in the README's key table.
    const char* panelLabel;
    // Its place among the panel's parameters, from 0; the panel has always listed
    // density before weight, while their keys run weight first.
    int panelRow;
};

// In the order their keys are registered, and so run in one frame. The ranges: beyond
// them the shafts are gone, run away from the light or only brighten the light's glow.
// Exposure and weight multiply into one gain, which the light-shaft program holds
// where the frame keeps the scene (MAX_BRIGHTNESS in frag_simpleTexture.glsl): no
// bound of each could hold their product without ending both ranges just above their
// start values. Decay is the falloff per sample: below 0.8 the shafts are gone within a
// few samples, above 1 they grow towards the light. Density is the part of the way to
// the light that a ray covers: beyond 1 it samples past the light.
// clang-format off
inline constexpr ShaftParameter kShaftParameters[] = {
    // value, location,
    // uniform, start, range, rate, fine rate,
    // raise and lower key, console label, panel label, panel row
    {&ShaftParameterFields::uniformExposure, &ShaftParameterFields::exposureLocation,
     "exposure", 0.0034f, {0.0f, 0.02f}, 0.1f, 0.001f,
     SDLK_w, SDLK_s, "uniformExposure", "exposure", 0},
    {&ShaftParameterFields::uniformDecay, &ShaftParameterFields::decayLocation,
     "decay", 1.0f, {0.8f, 1.02f}, 0.1f, 0.01f,
     SDLK_e, SDLK_d, "uniformDecay", "decay", 1},
    {&ShaftParameterFields::uniformWeight, &ShaftParameterFields::weightLocation,
     "weight", 5.65f, {0.0f, 30.0f}, 0.1f, 0.01f,
     SDLK_r, SDLK_f, "uniformWeight", "weight", 3},
    {&ShaftParameterFields::uniformDensity, &ShaftParameterFields::densityLocation,
     "density", 0.84f, {0.0f, 1.0f}, 0.1f, 0.01f,
     SDLK_t, SDLK_g, "uniformDensity", "density", 2},
};
// clang-format on

constexpr size_t kShaftParameterCount = std::size(kShaftParameters);

inline ShaftParameterFields::ShaftParameterFields() {
    for (const ShaftParameter& parameter : kShaftParameters)
        this->*parameter.value = parameter.start;
}

// The entry whose value is `value`; used while compiling, where a value that is not in
// the table is an error.
constexpr const ShaftParameter& shaftParameterOf(float ShaftParameterFields::*value) {
    size_t i = 0;
    while (kShaftParameters[i].value != value)
        ++i;
    return kShaftParameters[i];
}

// The entry shown on the panel's row `row`, from 0 (the last entry for a row no entry
// has).
constexpr const ShaftParameter& shaftParameterOnPanelRow(int row) {
    size_t i = 0;
    while (i + 1 < kShaftParameterCount && kShaftParameters[i].panelRow != row)
        ++i;
    return kShaftParameters[i];
}
