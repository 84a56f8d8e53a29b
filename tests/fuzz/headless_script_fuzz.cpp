// The headless script parser: any text gives commands or one "script line N: ..." error.
#include <vector>

#include "fuzz_folder.h"
#include "host/desktop/script.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::vector<desktop::Command> commands;
    std::string error;
    if (!desktop::parseScript(fuzz::bytes(data, size), commands, error) &&
        error.rfind("script line ", 0) != 0)
        __builtin_trap();
    return 0;
}
