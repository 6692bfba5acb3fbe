#version 110

// Light shafts: the occlusion image (light white, occluders black, background in the
// clear colour) summed along the line from each fragment towards the light.
//
// The look is that of a loop of 100 evenly spaced samples, each step of
// density / 100 of the way to the light, weighted by weight and decay^k and scaled
// by exposure. Here SAMPLES samples stand in for those 100: each one covers a
// stratum of 100 / SAMPLES steps, starts at a per-pixel offset within it, and
// counts for the whole stratum. The offset (interleaved gradient noise) turns the
// bands that few even samples leave into fine noise.

uniform sampler2D myTexture;
uniform vec2 lightPositionOnScreen;
uniform float exposure;
uniform float decay;
uniform float density;
uniform float weight;

const int SAMPLES = 28;
const float STRATUM = 100.0 / float(SAMPLES);

// Distances of the light from the image, in image sizes, over which the shafts fade:
// a light far beside the view would otherwise streak parallel lines over all of it.
const float FADE_START = 0.75;
const float FADE_END = 1.25;

// A large negative bias keeps every fetch on the base level: the jitter makes the
// sample coordinates of neighbouring pixels differ by many texels, which would
// otherwise select blurred (and never rendered) mipmap levels.
const float BASE_LEVEL = -16.0;

float interleavedGradientNoise(vec2 pixel)
{
    return fract(52.9829189 * fract(dot(pixel, vec2(0.06711056, 0.00583715))));
}

void main()
{
    vec2 coord = gl_TexCoord[0].st;
    float extent = max(gl_TexCoord[0].p, 1.0e-6);

    vec2 outside = max(abs(lightPositionOnScreen / extent - 0.5) - 0.5, 0.0);
    float fade = 1.0 - smoothstep(FADE_START, FADE_END, length(outside));
    if (fade <= 0.0) {
        gl_FragColor = vec4(0.0, 0.0, 0.0, 1.0);
        return;
    }

    vec2 delta = (coord - lightPositionOnScreen) * (density * STRATUM / 100.0);
    float offset = interleavedGradientNoise(gl_FragCoord.xy);
    coord -= delta * offset;
    float safeDecay = max(decay, 0.0);
    float illumination = pow(safeDecay, STRATUM * offset);
    float stratumDecay = pow(safeDecay, STRATUM);

    vec3 sum = vec3(0.0);
    for (int i = 0; i < SAMPLES; ++i) {
        sum += texture2D(myTexture, coord, BASE_LEVEL).rgb * illumination;
        coord -= delta;
        illumination *= stratumDecay;
    }
    vec3 shafts = sum * (STRATUM * weight * exposure * fade);
    // Alpha 1 passes the alpha test and lets the additive blend take the colour as is.
    gl_FragColor = vec4(clamp(shafts, 0.0, 1.0), 1.0);
}
