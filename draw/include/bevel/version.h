// Bevel's version. The build reads it from here (CMakeLists.txt), so this is the one place
// a release changes it.
#pragma once

#define BEVEL_VERSION_MAJOR 0         // VERSION_MAJOR, for the preprocessor
#define BEVEL_VERSION_MINOR 2         // VERSION_MINOR, likewise
#define BEVEL_VERSION_PATCH 0         // VERSION_PATCH, likewise
#define BEVEL_VERSION_STRING "0.2.0"  // VERSION_STRING, likewise

namespace bevel {

constexpr int VERSION_MAJOR = BEVEL_VERSION_MAJOR;  // a change may break programs (from 1.0)
constexpr int VERSION_MINOR = BEVEL_VERSION_MINOR;  // before 1.0 a minor release may too
constexpr int VERSION_PATCH = BEVEL_VERSION_PATCH;  // fixes only
constexpr const char* VERSION_STRING = BEVEL_VERSION_STRING;  // "MAJOR.MINOR.PATCH"

}  // namespace bevel
