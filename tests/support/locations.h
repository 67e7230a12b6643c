#pragma once

#include <QString>

namespace merovia::test {

/// The root of the checkout.
QString sourceFolder();

/// The folder that holds the built program.
QString buildFolder();

} // namespace merovia::test
