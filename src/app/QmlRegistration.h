#pragma once

#include <qqml.h>

namespace QV::FXF::APP {

struct Product;

/// Makes the types and resources known that the editor's QML uses. Calling it again does no harm. UI thread.
void registerQml(const Product& product);

/// Lets QML name a type of version 1.0 of that module, without being able to make one.
template <typename Type>
void registerUncreatableType(const char* module, const char* name) {
    qmlRegisterUncreatableType<Type>(module, 1, 0, name, "cannot be created");
}

} // namespace QV::FXF::APP
