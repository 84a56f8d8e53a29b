// fonts.plist: any file gives labels drawn with the faces it names well, or empty labels.
#include "engine/core/director.h"
#include "engine/gfx/label.h"
#include "fuzz_folder.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Two folders in turn, so every input's chains are read afresh.
    static int turn = 0;
    const std::string sub = (turn++ % 2) ? "fonts/a" : "fonts/b";
    static const bool faces = [] {
        for (const char* dir : {"fonts/a", "fonts/b"}) {
            std::filesystem::create_directories(fuzz::folder() / dir / "fonts");
            fuzz::linkSystemFont(std::string(dir) + "/fonts/face.ttf");
        }
        return true;
    }();
    (void)faces;
    fuzz::write(sub + "/fonts/fonts.plist", fuzz::bytes(data, size));
    engine::setAssetRoot((fuzz::folder() / sub).string());
    engine::Director::start();  // labels take their language from the game's director
    engine::Label::setLanguage("en");
    auto label = engine::Label::create("Paint the letter B.", "Round.ttf", 32);
    label->setString("Ab 12");
    engine::Label::setLanguage("ar");
    engine::Label::create("Hello", "Round.ttf", 24, {300, 0}, engine::TextAlign::Center);
    return 0;
}
