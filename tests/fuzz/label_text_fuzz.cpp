// Label text: any bytes (broken UTF-8, controls, mixed scripts) in any language are laid out and
// drawn, wrapped or not, within bounds.
#include <array>

#include "engine/core/director.h"
#include "engine/gfx/label.h"
#include "engine/gfx/renderer.h"
#include "fuzz_folder.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool fonts = [] {
        fuzz::linkSystemFont("fonts/face.ttf");
        fuzz::write(
            "fonts/fonts.plist",
            R"(<?xml version="1.0" encoding="UTF-8"?><plist version="1.0"><dict><key>Round.ttf</key>)"
            R"(<dict><key>en</key><array><dict><key>file</key><string>face.ttf</string></dict></array>)"
            R"(</dict></dict></plist>)");
        return true;
    }();
    (void)fonts;
    if (size == 0) return 0;
    engine::Director::start();  // labels take their language from the game's director
    // The first byte picks the language and the wrapping width.
    static const std::array<const char*, 12> languages = {"en", "jp", "fr", "ge", "tc", "sc",
                                                          "ko", "sp", "ru", "fa", "bp", "ar"};
    engine::Label::setLanguage(languages[data[0] % languages.size()]);
    const std::string text = fuzz::bytes(data + 1, size - 1);
    auto label = data[0] & 0x80 ? engine::Label::create(text, "Round.ttf", 24, {float(data[0] & 0x7f) * 4, 0},
                                                        engine::TextAlign::Center)
                                : engine::Label::create(text, "Round.ttf", 24);
    const engine::Size s = label->contentSize();
    if (!(s.width >= 0 && s.height >= 0 && s.width < 1e7f && s.height < 1e7f)) __builtin_trap();
    return 0;
}
