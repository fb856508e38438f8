#version 440
#extension GL_GOOGLE_include_directive : require

#include "uniforms.glsl"

layout(location = 0) in vec2 currentTexCoord;
layout(location = 1) in vec2 nextTexCoord;
layout(location = 0) out vec4 fragColor;
layout(binding = 1) uniform sampler2D sheet;

void main() {
    vec4 color = texture(sheet, currentTexCoord);
#if defined(INTERPOLATED)
    color = mix(color, texture(sheet, nextTexCoord), uniforms.fracFramePosition);
#endif
    fragColor = color * uniforms.qt_Opacity;
}
