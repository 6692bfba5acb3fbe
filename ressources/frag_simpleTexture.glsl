#version 110

// Light shafts: the occlusion image (light white, occluders black, background in the
// clear colour) summed along the line from each fragment towards the light.
//
// The picture is that of an even loop of 100 samples, each step density / 100 of the
// way to the light, sample k weighted by weight * decay^k, the sum scaled by
// exposure. Here each fragment takes SAMPLES samples, one per stratum of 100 / SAMPLES
// steps, and the four fragments of a 2 x 2 quad start a quarter stratum apart: their
// rays are nearly one ray of the half-size occlusion image, so between them they
// sample it at every step. The quad shares its sums through the screen-space
// derivatives, and a per-quad offset (interleaved gradient noise) turns what would
// be bands into fine noise.

uniform sampler2D myTexture;
uniform vec2 lightPositionOnScreen;
uniform float exposure;
uniform float decay;
uniform float density;
uniform float weight;

// Even: the loop takes two samples per pass.
const int SAMPLES = 28;
const float STRATUM = 100.0 / float(SAMPLES);

// Distances of the light from the image, in image sizes, over which the shafts fade:
// a light far beside the view would otherwise streak parallel lines over all of it.
const float FADE_START = 0.75;
const float FADE_END = 1.25;

// A large negative bias keeps every fetch on the base level: the offsets make the
// sample coordinates of neighbouring fragments differ by many texels, which would
// otherwise select coarser mipmap levels that nothing ever renders into.
const float BASE_LEVEL = -16.0;

float interleavedGradientNoise(vec2 pixel)
{
    return fract(52.9829189 * fract(dot(pixel, vec2(0.06711056, 0.00583715))));
}

void main()
{
    // r: the extent of the occlusion image in its texture (1, or 0.5 for a copy).
    vec2 coord = gl_TexCoord[0].st;
    float extent = max(gl_TexCoord[0].p, 1.0e-6);

    vec2 outside = max(abs(lightPositionOnScreen / extent - 0.5) - 0.5, 0.0);
    float fade = 1.0 - smoothstep(FADE_START, FADE_END, length(outside));
    if (fade <= 0.0) {
        gl_FragColor = vec4(0.0, 0.0, 0.0, 1.0);
        return;
    }

    vec2 inQuad = mod(floor(gl_FragCoord.xy), 2.0);
    float quadNoise = interleavedGradientNoise(floor(gl_FragCoord.xy * 0.5));
    float offset = (inQuad.x + 2.0 * inQuad.y + quadNoise) * 0.25;

    vec2 delta = (coord - lightPositionOnScreen) * (density * STRATUM / 100.0);
    vec2 pairDelta = 2.0 * delta;
    coord -= delta * offset;
    // pow is undefined for a base of 0 (or below) with an exponent of 0.
    float safeDecay = max(decay, 1.0e-4);
    float stratumDecay = pow(safeDecay, STRATUM);
    float pairDecay = stratumDecay * stratumDecay;
    float illumination = pow(safeDecay, STRATUM * offset);

    vec3 sum = vec3(0.0);
    for (int i = 0; i < SAMPLES / 2; ++i) {
        vec3 first = texture2D(myTexture, coord, BASE_LEVEL).rgb;
        vec3 second = texture2D(myTexture, coord - delta, BASE_LEVEL).rgb;
        sum += (first + second * stratumDecay) * illumination;
        coord -= pairDelta;
        illumination *= pairDecay;
    }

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
    vec2 pixel = vec2(dFdx(gl_TexCoord[0].s), dFdy(gl_TexCoord[0].t));
    float stratumPixels = length(delta / pixel);
    sum = mix(sum, quadAverage, share * smoothstep(1.0, 3.0, stratumPixels));

    vec3 shafts = sum * (STRATUM * weight * exposure * fade);
    // Alpha 1 passes the alpha test and makes the additive blend take the colour as is.
    gl_FragColor = vec4(clamp(shafts, 0.0, 1.0), 1.0);
}
