// Set-up shared by every fuzz target, run by libFuzzer once before the first input.
#include "engine/core/Log.h"

// The readers' warnings about each bad input would drown the fuzzer's own report and slow
// it down; errors still reach stderr.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    Engine::Log::SetEnabled(false);
    return 0;
}
