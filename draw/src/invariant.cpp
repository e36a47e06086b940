// The report of a broken invariant.
#include "invariant.h"

#include <cstdio>
#include <cstdlib>

namespace bevel {

void invariantFailed(const char* rule, const char* file, int line) {
    std::fprintf(stderr, "bevel: %s (%s:%d)\n", rule, file, line);
    std::fflush(stderr);
    std::abort();
}

}  // namespace bevel
