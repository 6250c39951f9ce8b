// libFuzzer entry for the .dia loader.
#include "fuzz/DiaFuzzCheck.h"

#include <cstdio>
#include <cstdlib>

// A broken promise is printed and then aborts, which libFuzzer reports as a crash for this input.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string broken = CheckDiaInput({data, size});
    if (!broken.empty()) {
        std::fprintf(stderr, "%s\n", broken.c_str());
        std::abort();
    }
    return 0;
}
