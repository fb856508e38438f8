#version 440
#extension GL_GOOGLE_include_directive : require

#include "uniforms.glsl"

layout(location = 0) in vec2 vTexCoord;
layout(location = 0) out vec4 fragColor;

#if defined(FLAT_COLOR)

// Not premultiplied: a translucent flat colour lightens what lies beneath it.
vec4 fill(vec2 uv) {
    return uniforms.color;
}

#else

const float pi = 3.1415927;
const float twoPi = 6.2831855;
const float inversePi = 0.31830987;

// How far the point lies from the first colour (0) towards the second (1).
float gradientPosition(vec2 uv) {
#if defined(LINEAR_GRADIENT)
    mat2 rotation = mat2(uniforms.rotationMatrix[0].xy, uniforms.rotationMatrix[1].xy);
    vec2 rotated = rotation * (uv - uniforms.pivotPoint - 0.5);
    return clamp(rotated.x * uniforms.scale, -0.5, 0.5) + 0.5;
#elif defined(RADIAL_GRADIENT)
    float radius = 2.0 * distance(uv, 2.0 * uniforms.pivotPoint);
    return clamp((radius - uniforms.innerRadius) / (uniforms.outerRadius - uniforms.innerRadius), 0.0, 1.0);
#elif defined(CONICAL_GRADIENT)
    vec2 direction = 2.0 * (uv - 0.5);
    float turn = atan(direction.y, direction.x) - uniforms.angle;
    float withinCone = mod(turn * uniforms.numberOfCones + pi, twoPi) - pi;
    return pow(abs(withinCone * inversePi), uniforms.curve);
#endif
}

float mapped(float t) {
#if defined(LINEAR_MAPPING)
    return t;
#elif defined(CUBIC_MAPPING)
    float fromEnd = 2.0 * t - 2.0;
    return t < 0.5 ? 4.0 * t * t * t : 0.5 * fromEnd * fromEnd * fromEnd + 1.0;
#elif defined(SINE_MAPPING)
    return 0.5 * (1.0 - cos(pi * t));
#elif defined(SMOOTHSTEP_MAPPING)
    return smoothstep(0.0, 1.0, t);
#endif
}

// A hash of the position, from -1 to 1 in each component.
vec4 ditherNoise(vec2 uv) {
    vec4 p = fract(uv.xyxy * vec4(443.897, 441.423, 437.195, 444.129));
    p += dot(p, p.wzxy + 19.19);
    return 1.0 - 2.0 * fract((p.xxyz + p.yzzw) * p.zywx);
}

vec4 fill(vec2 uv) {
    vec4 color = mix(uniforms.color, uniforms.color2, mapped(gradientPosition(uv)));
    color += ditherNoise(uv) * uniforms.dither;
    return vec4(color.rgb * color.a, color.a);
}

#endif

void main() {
    fragColor = fill(vTexCoord);
#if defined(WITH_OPACITY)
    fragColor *= uniforms.qt_Opacity;
#endif
}
