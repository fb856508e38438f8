#pragma once

#include "gp/machine/WmiConnection.h"

#include <functional>

/// Each answers a text of the first object that matches, even an empty one, and the empty text when none does.
namespace qv::uret::WmiQuery {

std::string firstValue(const QV::GP::WmiConnection& connection, std::string_view className, std::string_view property,
                       const std::function<bool(const QV::GP::WmiValue&)>& test);

/// An object matches when it has a value and its filter property is the number 0.
std::string firstValueWhereZero(const QV::GP::WmiConnection& connection, std::string_view className,
                                std::string_view valueProperty, std::string_view filterProperty);

bool isPresent(const QV::GP::WmiValue& value);

} // namespace qv::uret::WmiQuery
