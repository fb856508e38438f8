#pragma once

#include "fxf/app/Product.h"

/// The steps, in their order, that make the presets of the process those of a product.
namespace QV::FXF::APP {

bool initSoundLibrary(const Product& product);
bool configurePresets(const Product& product);
/// Scans the factory and user folders.
bool initPresets(const Product& product);

} // namespace QV::FXF::APP
