// MaterialParameters.cpp writes these members in the same order.
layout(std140, binding = 0) uniform Uniforms {
    mat4 qt_Matrix;
#if defined(WITH_OPACITY) || !defined(FLAT_COLOR)
    float qt_Opacity;
#endif

#if defined(LINEAR_GRADIENT)
    // The bytes of a mat2. Qt's OpenGL back end would read a real one without the padding of its columns.
    vec4 rotationMatrix[2];
    float scale;
#elif defined(RADIAL_GRADIENT)
    float innerRadius;
    float outerRadius;
#elif defined(CONICAL_GRADIENT)
    float angle;
    float curve;
    float numberOfCones;
#endif

    vec4 color;
#if !defined(FLAT_COLOR)
    vec4 color2;
    float dither;
#endif
#if defined(LINEAR_GRADIENT) || defined(RADIAL_GRADIENT)
    vec2 pivotPoint;
#endif
} uniforms;
