// The text table: any kolirama.j gives texts for every key (the built-in English ones where the
// file has none) and the game's helpers on them never fail.
#include "engine/core/director.h"
#include "fuzz_folder.h"
#include "game/util/utilities.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::folder();
    fuzz::write("kolirama.j", fuzz::bytes(data, size));
    engine::Director::start();
    Utilities::initUtilities();
    for (const char* code : {"en", "fr", "ar", "jp"}) {
        Utilities::setLanguage(code);
        Utilities::localizedString("give_yourself");
        Utilities::localizedString("paint_letter");
        Utilities::localizedSound("stamp.mp3");
    }
    engine::Director::reset();
    return 0;
}
