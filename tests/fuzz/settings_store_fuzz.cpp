// The settings store: any file is loaded or set aside byte for byte, and what loads is written
// back and read again unchanged.
#include "engine/platform/store.h"
#include "fuzz_folder.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string input = fuzz::bytes(data, size);
    const std::filesystem::path dir = fuzz::folder() / "store";
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    const std::string path = (dir / "settings.json").string();
    fuzz::write("store/settings.json", input);
    engine::Store store(path);
    if (std::filesystem::exists(path)) {
        if (!store.flush()) __builtin_trap();
        if (engine::Store(path).values() != store.values()) __builtin_trap();
    } else if (engine::readFile(path + ".broken") != input) {
        __builtin_trap();
    }
    return 0;
}
