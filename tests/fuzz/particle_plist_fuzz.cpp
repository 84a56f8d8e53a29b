// Particle property lists: any file gives an effect that runs and draws within bounds, or none.
#include "engine/core/director.h"
#include "engine/gfx/particle_system.h"
#include "engine/gfx/renderer.h"
#include "engine/gfx/textures.h"
#include "fuzz_folder.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // A static is initialised once per process, so the picture is written before the first input
    // and kept for the later ones.
    static const bool picture = (fuzz::whitePicture("particles/dot.png", 4), true);
    (void)picture;
    fuzz::write("particles/fuzz.plist", fuzz::bytes(data, size));
    engine::Director::start();
    auto scene = engine::Scene::create();
    scene->add(engine::ParticleSystem::create("fuzz.plist"))->setPosition(100, 100);
    engine::director().runWithScene(std::move(scene));
    engine::NullRenderer renderer;
    for (int frame = 0; frame < 20; ++frame) {
        engine::director().step();
        engine::director().draw(renderer);
    }
    // The plist has the same name for each input, so the director ends here and carries nothing
    // over to the next.
    engine::Director::reset();
    return 0;
}
