// Linked into every test program: unit tests run on the headless host with a silent audio driver, whether ctest or
// a developer starts them. Values already in the environment win.
#include <cstdlib>

namespace {

const int kTestEnvironment = (setenv("KABOLTER_HOST", "headless", 0), setenv("SDL_AUDIODRIVER", "dummy", 0), 0);

}  // namespace
