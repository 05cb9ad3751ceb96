// The tests' locale: output is compared with UTF-8 text, so every test program
// runs in a UTF-8 locale whatever the caller's, and so do the programs it starts.
#pragma once

#include <cstdlib>

namespace testing_support {
namespace {

// Set before main(); a test that wants another locale names it for its child.
[[maybe_unused]] const bool kUtf8Locale = [] { return setenv("LC_ALL", "C.UTF-8", 1) == 0; }();

}  // namespace
}  // namespace testing_support
