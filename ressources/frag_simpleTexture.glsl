#version 110

// Light shafts: the occlusion image (light white, occluders black, background in the
// clear colour) summed along the line from each fragment towards the light.
//
// The picture is that of an even loop of 100 samples, each step density / 100 of the
// way to the light, sample k weighted by weight * decay^k, the sum scaled by
// exposure, with weight * exposure held where the shafts brighten the frame at most
// MAX_BRIGHTNESS. Here the part of the ray that lies beyond the image, where every sample
// would read the background, is summed in closed form, and the part inside is taken in
// SAMPLES strata, one sample each. The four fragments of a 2 x 2 quad start a quarter
// stratum apart: their rays are nearly one ray, so between them they sample it four
// times as densely, and they share their sums through the screen-space derivatives.
// A per-quad offset (interleaved gradient noise) turns what would be bands into fine
// noise. The program may be drawn at any size: the frame draws it once per texel of
// the occlusion image, whose detail the shafts cannot exceed, and magnifies that.

// The program that compiles this file puts the constants it shares with it before
// these lines (src/app/shaft_program.h): BACKGROUND, the occlusion image's background,
// the clear colour as its 8-bit texels hold it, which the ray reads beyond the image;
// FADE_START and FADE_END, the distances of the light from the image, in image sizes,
// over which the shafts fade.

uniform sampler2D myTexture;
uniform vec2 lightPositionOnScreen;
uniform float exposure;
uniform float decay;
uniform float density;
uniform float weight;

// Even: the loop takes two samples per pass. Drawn once per texel of the occlusion
// image, 52 keep the noise below that of 30 at every pixel of the window.
const int SAMPLES = 52;

// Limits that keep every power, sum and product of the program inside the float range
// for any uniform values, so that no infinity or NaN reaches the closing clamp (whose
// result for a NaN is the driver's choice). A decay above 2 is taken as 2: decay^100
// then stays below 2^100 and the sum below 2^108. Beyond a scale (weight times
// exposure) of 1e4 every ray that sees anything is white already; beyond a density of
// 1e4 every ray leaves the image within its first 1e-4 of a step; a light more than
// 1e4 image sizes away is faded out long before.
const float MAX_LOG_DECAY = 1.0;
const float MAX_SCALE = 1.0e4;
const float MAX_DENSITY = 1.0e4;
const float MAX_LIGHT_DISTANCE = 1.0e4;

// The most the shafts may brighten: beyond it the haze that every ray gathers from the
// background, added to the scene, turns most of the frame white. Exposure and weight
// multiply into one gain, and a decay above 1 adds to every ray's weight, so that no
// range of each alone could hold their product; the start values give 0.0192.
const float MAX_BRIGHTNESS = 0.03;

// A large negative bias keeps every fetch on the base level should the texture have
// mipmaps: the offsets make the sample coordinates of neighbouring fragments differ
// by many texels, which would select coarse levels that nothing renders into.
const float BASE_LEVEL = -16.0;

float interleavedGradientNoise(vec2 pixel)
{
    return fract(52.9829189 * fract(dot(pixel, vec2(0.06711056, 0.00583715))));
}

void main()
{
    // s, t: the fragment's position in the texture, where the light is given too; p, q:
    // its position in the occlusion image, 0 to 1. The image's size in the texture
    // (which may hold more than the image) is the ratio of how fast the two change
    // across the screen.
    vec2 coord = gl_TexCoord[0].st;
    vec2 inImage = gl_TexCoord[0].pq;
    vec2 pixel = vec2(dFdx(coord.s), dFdy(coord.t));
    vec2 imagePixel = vec2(dFdx(inImage.s), dFdy(inImage.t));
    vec2 extent = max(abs(pixel), 1.0e-9) / max(abs(imagePixel), 1.0e-9);

    vec2 light = clamp(lightPositionOnScreen, -MAX_LIGHT_DISTANCE, MAX_LIGHT_DISTANCE);
    vec2 outside = max(abs(inImage + (light - coord) / extent - 0.5) - 0.5, 0.0);
    float fade = 1.0 - smoothstep(FADE_START, FADE_END, length(outside));
    if (fade <= 0.0) {
        gl_FragColor = vec4(0.0, 0.0, 0.0, 1.0);
        return;
    }

    vec2 inQuad = mod(floor(gl_FragCoord.xy), 2.0);
    float quadNoise = interleavedGradientNoise(floor(gl_FragCoord.xy * 0.5));
    float offset = (inQuad.x + 2.0 * inQuad.y + quadNoise) * 0.25;

    // The part of the ray beyond the image (and the texel of filtering at its edge)
    // reads the background alone: it is summed at once, and all samples go to the rest.
    vec2 margin = 2.0 * abs(pixel);
    vec2 ray = (light - coord) * clamp(density, -MAX_DENSITY, MAX_DENSITY);
    vec2 safeRay = vec2(abs(ray.x) < 1.0e-8 ? 1.0e-8 : ray.x, abs(ray.y) < 1.0e-8 ? 1.0e-8 : ray.y);
    // The image's edges below and above the fragment, from the fragment.
    vec2 below = inImage * extent;
    vec2 lowEdge = (-margin - below) / safeRay;
    vec2 highEdge = (extent - below + margin) / safeRay;
    vec2 leave = max(lowEdge, highEdge);
    float inside = clamp(min(leave.x, leave.y), 0.0, 1.0);
    float insideSteps = 100.0 * inside;
    float stratum = insideSteps / float(SAMPLES);

    vec2 delta = -ray * (inside / float(SAMPLES));
    vec2 pairDelta = 2.0 * delta;
    coord -= delta * offset;
    // decay^x as exp2(x * log2(decay)), one logarithm for all of them; a decay of
    // 0 or below is taken as nearly 0. No exponent below exceeds 100.
    float logDecay = min(log2(max(decay, 1.0e-4)), MAX_LOG_DECAY);
    float stratumDecay = exp2(stratum * logDecay);
    float pairDecay = stratumDecay * stratumDecay;
    float illumination = exp2(stratum * offset * logDecay);

    vec3 sum = vec3(0.0);
    for (int i = 0; i < SAMPLES / 2; ++i) {
        vec3 first = texture2D(myTexture, coord, BASE_LEVEL).rgb;
        vec3 second = texture2D(myTexture, coord - delta, BASE_LEVEL).rgb;
        sum += (first + second * stratumDecay) * illumination;
        coord -= pairDelta;
        illumination *= pairDecay;
    }
    sum *= stratum;
    // The background over steps insideSteps ... 100, each weighted decay^step: the
    // integral of decay^s, or the length where decay is 1 or close to it.
    float decayAtEdge = exp2(insideSteps * logDecay);
    float outsideWeight = abs(logDecay) < 1.0e-4
        ? (100.0 - insideSteps) * decayAtEdge
        : (exp2(100.0 * logDecay) - decayAtEdge) / (logDecay * 0.693147181);
    sum += BACKGROUND * outsideWeight;

    // The average of the quad's four sums, from fine derivatives: d/dx pairs the
    // fragments of a row, d/dy then pairs the two rows. A driver whose derivatives
    // are per quad rather than per row or column would mix the wrong values; the
    // probe finds that out, and such fragments keep their own sums.
    float probe = gl_FragCoord.x * gl_FragCoord.y;
    float fine = step(abs(dFdx(probe) - gl_FragCoord.y) + abs(dFdy(probe) - gl_FragCoord.x), 0.25);
    float share = fine * (1.0 - step(0.5, fwidth(fine)));
    vec2 towardsPartner = 0.5 - inQuad;
    vec3 rowAverage = sum + dFdx(sum) * towardsPartner.x;
    vec3 quadAverage = rowAverage + dFdy(rowAverage) * towardsPartner.y;
    // Short rays near the light are sampled densely by each fragment alone, and
    // there the four rays part most: sharing would only blur them.
    float stratumPixels = length(delta / pixel);
    sum = mix(sum, quadAverage, share * smoothstep(1.0, 3.0, stratumPixels));

    // The brightness of a ray that sees one colour all along is that colour times the
    // gain (weight times exposure) times the ray's weight relative to an undecayed one;
    // the gain is held where that stays at most MAX_BRIGHTNESS.
    float rayWeight = abs(logDecay) < 1.0e-4
        ? exp2(49.5 * logDecay)
        : (exp2(100.0 * logDecay) - 1.0) / (100.0 * logDecay * 0.693147181);
    float scale = clamp(weight, -MAX_SCALE, MAX_SCALE) * clamp(exposure, -MAX_SCALE, MAX_SCALE);
    scale = clamp(scale, -MAX_SCALE, min(MAX_SCALE, MAX_BRIGHTNESS / rayWeight));
    vec3 shafts = sum * (scale * fade);
    // Alpha 1 passes the alpha test and makes the additive blend take the colour as is.
    gl_FragColor = vec4(clamp(shafts, 0.0, 1.0), 1.0);
}
