#version 330 core
// The upscale into a window larger than the render size: an edge-directed Lanczos filter with
// a contrast-adaptive sharpen of the texture between edges, after the published description of AMD's edge-adaptive spatial
// upsampler. Reads the anti-aliased frame ("S", unit 2, a plain RGBA8 rectangle image that
// holds sRGB-encoded values: the filter works on perceptual values, where its ringing and
// sharpening are judged) and writes what it finds as it is, the window's sRGB encoding off.
// "s" is the window size / render size per axis.
//
// For each window pixel, the 4x4 texels around it:
//   - the local gradient of the luma, from the crosses around the four nearest texels,
//     weighted by the pixel's bilinear share of each, gives the edge's direction and strength;
//   - the Lanczos-2 window is rotated to that direction, stretched along the edge and narrowed
//     across it, so an edge is reconstructed as a line rather than as a staircase of blurred
//     texels; on flat ground it stays round;
//   - its negative lobe sharpens, less where the edge is strong (where it would ring);
//   - the result is clamped to the four nearest texels' range: no halo, no overshoot.
// Every read is an unfiltered texel fetch of a plain image: the cheapest read on a software
// rasterizer, where this pass runs at the window's full size.
uniform sampler2DRect S;
uniform vec2 s;
out vec4 O0;

const float kSharpen = 0.4;  // share of the detail against a bilinear read added back, on flat ground

ivec2 lastTexel;

vec3 texel(ivec2 p)
{
    return texelFetch(S, clamp(p, ivec2(0), lastTexel)).rgb;
}

float luma(vec3 c)
{
    return dot(c, vec3(0.299, 0.587, 0.114));
}

// The gradient across the cross centred on texel `c` (its four neighbours `w`, `e`, `n`,
// `sth`), and how strongly it runs one way: 1 for a clean edge, 0 where the luma turns back.
vec3 crossGradient(float w, float c, float e, float sth, float n)
{
    float dx = e - w;
    float dy = n - sth;
    float spanX = max(abs(e - c), abs(c - w));
    float spanY = max(abs(n - c), abs(c - sth));
    float edgeX = spanX > 0.0 ? clamp(abs(dx) / spanX, 0.0, 1.0) : 0.0;
    float edgeY = spanY > 0.0 ? clamp(abs(dy) / spanY, 0.0, 1.0) : 0.0;
    return vec3(dx, dy, edgeX * edgeX + edgeY * edgeY);
}

void main()
{
    lastTexel = textureSize(S) - 1;
    vec2 pos = gl_FragCoord.xy / s - 0.5;  // texel centres at whole numbers
    ivec2 base = ivec2(floor(pos));
    vec2 f = pos - vec2(base);

    // The 4x4 texels, row by row from base - 1.
    vec3 c[16];
    float l[16];
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) {
            c[y * 4 + x] = texel(base + ivec2(x - 1, y - 1));
            l[y * 4 + x] = luma(c[y * 4 + x]);
        }

    // The four nearest texels are 5, 6, 9 and 10; each cross's arms lie inside the 4x4.
    vec3 g5 = crossGradient(l[4], l[5], l[6], l[1], l[9]);
    vec3 g6 = crossGradient(l[5], l[6], l[7], l[2], l[10]);
    vec3 g9 = crossGradient(l[8], l[9], l[10], l[5], l[13]);
    vec3 g10 = crossGradient(l[9], l[10], l[11], l[6], l[14]);
    vec3 g = g5 * (1.0 - f.x) * (1.0 - f.y) + g6 * f.x * (1.0 - f.y) + g9 * (1.0 - f.x) * f.y + g10 * f.x * f.y;

    // The gradient points across the edge; the filter runs along it.
    vec2 across = g.xy;
    float acrossLength2 = dot(across, across);
    bool level = acrossLength2 < 1.0 / 32768.0;
    across = level ? vec2(1.0, 0.0) : across * inversesqrt(acrossLength2);
    float edge = level ? 0.0 : clamp(g.z * 0.5, 0.0, 1.0);
    edge *= edge;
    // A diagonal edge is stretched further, to reach the texels that lie along it.
    float stretch = 1.0 / max(abs(across.x), abs(across.y));
    vec2 scale = vec2(1.0 + (stretch - 1.0) * edge, 1.0 - 0.5 * edge);
    // The window's width: from sqrt(2) texels on flat ground to just beyond 2 on an edge.
    float lobe = 0.5 + (0.25 - 0.04 - 0.5) * edge;
    float clip = 1.0 / lobe;

    vec3 sum = vec3(0.0);
    float weightSum = 0.0;
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) {
            vec2 offset = vec2(float(x - 1), float(y - 1)) - f;
            vec2 v = vec2(dot(offset, across), dot(offset, vec2(-across.y, across.x))) * scale;
            float d2 = min(dot(v, v), clip);
            // Lanczos-2 as two polynomials: the window (base) and the lobe (its negative part).
            float window = 0.4 * d2 - 1.0;
            float lobeShape = lobe * d2 - 1.0;
            window = 25.0 / 16.0 * window * window - (25.0 / 16.0 - 1.0);
            float weight = window * lobeShape * lobeShape;
            sum += c[y * 4 + x] * weight;
            weightSum += weight;
        }
    vec3 filtered = sum / weightSum;

    // Sharpen against the bilinear read, by the room the nearest texels leave before black or
    // white (contrast-adaptive: flat, mid-grey ground takes most, a bright edge the least), and
    // not on an edge, whose lobe already sharpens it and would ring with more.
    vec3 nearMin = min(min(c[5], c[6]), min(c[9], c[10]));
    vec3 nearMax = max(max(c[5], c[6]), max(c[9], c[10]));
    vec3 bilinear = mix(mix(c[5], c[6], f.x), mix(c[9], c[10], f.x), f.y);
    vec3 room = clamp(min(nearMin, 1.0 - nearMax) / max(nearMax, vec3(1.0 / 255.0)), 0.0, 1.0);
    filtered += (filtered - bilinear) * (kSharpen * (1.0 - edge)) * sqrt(room);

    O0 = vec4(clamp(filtered, nearMin, nearMax), 1.0);
}
