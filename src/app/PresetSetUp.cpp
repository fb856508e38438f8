/*
 * Hands the fields of one product description to the sound library and then to the preset
 * database. The database gets its identity first, in the configure step, and what the preset files
 * carry in the init step. All three steps read the same product, so the format and the application
 * id given to different steps agree.
 */
#include "fxf/app/PresetSetUp.h"

#include "fxf/db/PresetDatabase.h"
#include "sound/Library.h"
#include "sound/RepositoryFactory.h"

namespace QV::FXF::APP {

bool initSoundLibrary(const Product& product) {
    return SOUND::initSound(product.soundApplicationId, product.authoringVersion,
                            &SOUND::RepositoryFactory::instance());
}

// The product's name doubles as its folder name, so renaming a product also changes the folder
// name that the database is given.
bool configurePresets(const Product& product) {
    return DB::PresetDatabase::configure({.productName = product.name,
                                          .productFolderName = product.name,
                                          .vendor = product.vendor,
                                          .productId = product.productId,
                                          .vst2Id = product.uniqueId,
                                          .format = product.presetFormat});
}

bool initPresets(const Product& product) {
    return DB::PresetDatabase::instance().init({.factoryPresetNames = product.factoryPresetNames,
                                                .bankChain = product.bankChain,
                                                .type = product.presetType,
                                                .subtype = product.presetSubtype,
                                                .applicationId = product.soundApplicationId,
                                                .format = product.presetFormat});
}

} // namespace QV::FXF::APP
