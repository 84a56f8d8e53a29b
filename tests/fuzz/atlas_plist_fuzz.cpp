// Atlas property lists: any file loads its good frames or is refused; sprites of every frame it
// names draw without trouble.
#include "engine/core/director.h"
#include "engine/gfx/plist_read.h"
#include "engine/gfx/sprite.h"
#include "engine/gfx/textures.h"
#include "fuzz_folder.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // The atlas's first page, and a second one its frames may name.
    static const bool picture =
        (fuzz::whitePicture("atlases/page.png", 8), fuzz::whitePicture("atlases/page-2.png", 16), true);
    (void)picture;
    fuzz::write("atlases/Fuzz.plist", fuzz::bytes(data, size));
    engine::Director::start();
    if (engine::Textures::get().addAtlas("Fuzz.plist")) {
        std::string error;
        auto root = engine::plist::readDictionary("atlases", "Fuzz.plist", error);
        auto scene = engine::Scene::create();
        for (const auto& [name, entry] :
             engine::plist::entries(engine::plist::dictionary(root.get(), "frames")))
            scene->add(engine::Sprite::createWithFrame(name));
        engine::NullRenderer renderer;
        engine::director().runWithScene(std::move(scene));
        engine::director().step();
        engine::director().draw(renderer);
    }
    engine::Director::reset();
    return 0;
}
