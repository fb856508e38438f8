// Filled by name from the properties of the ShaderEffect in QVAnimatedSprite.qml.
layout(std140, binding = 0) uniform Uniforms {
    mat4 qt_Matrix;
    float qt_Opacity;
    float rowIncrement;
    float columnIncrement;
    float currentColumn;
    float currentRow;
    float nextColumn;
    float nextRow;
    float fracFramePosition;
} uniforms;
