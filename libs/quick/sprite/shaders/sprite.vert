#version 440
#extension GL_GOOGLE_include_directive : require

#include "uniforms.glsl"

layout(location = 0) in vec4 qt_Vertex;
layout(location = 1) in vec2 qt_MultiTexCoord0;
layout(location = 0) out vec2 currentTexCoord;
layout(location = 1) out vec2 nextTexCoord;

// The index along which the frames run still carries the fraction of the frame number.
vec2 sheetCoordinate(float column, float row) {
#if defined(ROW_MAJOR)
    vec2 cell = vec2(floor(column), row);
#else
    vec2 cell = vec2(column, floor(row));
#endif
    return (qt_MultiTexCoord0 + cell) * vec2(uniforms.columnIncrement, uniforms.rowIncrement);
}

void main() {
    currentTexCoord = sheetCoordinate(uniforms.currentColumn, uniforms.currentRow);
    nextTexCoord = sheetCoordinate(uniforms.nextColumn, uniforms.nextRow);
    gl_Position = uniforms.qt_Matrix * qt_Vertex;
}
