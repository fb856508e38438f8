# Bakes every variant of the shaders and compiles the packs into the library.

set(packFolder ${CMAKE_CURRENT_BINARY_DIR}/shaders)
file(MAKE_DIRECTORY ${packFolder})

# bake_shader(<list> <name> <source> [<macro>...]): makes "<name>.<stage>.qsb" and adds it to the list.
function(bake_shader packs name source)
    cmake_path(ABSOLUTE_PATH source)
    cmake_path(GET source EXTENSION stage)
    cmake_path(REPLACE_FILENAME source uniforms.glsl OUTPUT_VARIABLE uniforms)
    list(TRANSFORM ARGN PREPEND -D OUTPUT_VARIABLE macros)
    set(pack ${name}${stage}.qsb)
    add_custom_command(OUTPUT ${packFolder}/${pack}
        COMMAND Qt6::qsb --batchable --glsl "100 es,120,150" --hlsl 50 --msl 12 ${macros}
            -o ${packFolder}/${pack} ${source}
        DEPENDS ${source} ${uniforms}
        VERBATIM)
    set(${packs} ${${packs}} ${pack} PARENT_SCOPE)
endfunction()

# bake_material(<name> <macro>...): both stages, each plain and with the inherited opacity.
macro(bake_material name)
    foreach(stage vert frag)
        bake_shader(materialPacks ${name} materials/shaders/material.${stage} ${ARGN})
        bake_shader(materialPacks ${name}_opacity materials/shaders/material.${stage} ${ARGN} WITH_OPACITY)
    endforeach()
endmacro()

bake_material(FlatColor FLAT_COLOR)
foreach(kind Linear Radial Conical)
    foreach(mapping linear cubic sine smoothstep)
        string(TOUPPER "${kind}_GRADIENT;${mapping}_MAPPING" macros)
        bake_material(${kind}Gradient_${mapping} ${macros})
    endforeach()
endforeach()
vantrel_add_resources(quick NAME materialShaders PREFIX /QV/QuickMaterials/shaders UNCOMPRESSED
    BASE ${packFolder} FILES ${materialPacks})

bake_shader(spritePacks rowMajorOrder sprite/shaders/sprite.vert ROW_MAJOR)
bake_shader(spritePacks columnMajorOrder sprite/shaders/sprite.vert)
bake_shader(spritePacks interpolatedFrames sprite/shaders/sprite.frag INTERPOLATED)
bake_shader(spritePacks uninterpolatedFrames sprite/shaders/sprite.frag)
vantrel_add_resources(quick NAME animatedSpriteShaders PREFIX /QVQuick/AnimatedSprite/shaders UNCOMPRESSED
    BASE ${packFolder} FILES ${spritePacks})
