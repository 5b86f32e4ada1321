// Pictures checked against reference images: PNG files kept in the source tree next to the
// tests that draw them. Every pixel must match; a mismatch is described (where, how many,
// which colours) and the picture drawn is written into the test's build folder for a person
// to look at. Run the tests with TVX_UPDATE_REFERENCES=1 to write the pictures as the new
// references instead, then look at them before committing.
#pragma once

#include <string>

#include "platform/gpi/surface.h"

namespace tvx::testing {

// What differs between two pictures, empty when they are the same: a different size, or the
// number of differing pixels, their bounding box and the first of them (x, y from the
// lower-left corner) with both colours.
std::string picture_difference(const gpi::Surface& expected, const gpi::Surface& actual);

// Checks `picture` against the reference `reference` (a path from the source tree's root,
// TVX_SOURCE_DIR); empty when they match (or when the reference was just written), else
// what is wrong and where the picture drawn was written (<name>.actual.png in the current
// folder).
std::string reference_mismatch(const gpi::Surface& picture, const std::string& reference);

// The reference picture; false when it cannot be read.
bool read_reference(const std::string& reference, gpi::Surface& out);

}  // namespace tvx::testing
