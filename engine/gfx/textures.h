// Textures by file name and sprite frames by name from the loaded atlases. The renderer that
// creates textures is set once by the host; the null renderer is used until then. A picture lives
// while a node holds it: when a scene is replaced, the pictures the new one uses are kept and the
// others go (an atlas page too), to be read again when drawn again. Every picture may also come
// drawn at twice its size (the assets' folder "2x/" mirrors images/, atlases/ and particles/), for
// windows on which one unit covers more than about 1.3 pixels.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/types.h"
#include "engine/gfx/renderer.h"

namespace engine {

// A picture inside an atlas page. The content size is the original (untrimmed) size, so an
// outline and its fill stay aligned and positions mean centres.
struct SpriteFrame {
    std::string name;
    std::shared_ptr<Texture> texture;
    Rect rect;          // trimmed rectangle in the page, texels, origin top-left of the page
    Size originalSize;  // content size of a sprite showing this frame, units
    Vec2 offset;        // top-left of the trimmed rect inside the original, from its top-left, units
    float density = 1;  // texels per unit, as the page's
    // The point of the picture farthest from its transparent parts, from the original's top-left,
    // units (its middle where the atlas does not say).
    Vec2 innermost{-1, -1};
};

// Above this many pixels a unit, pictures are taken from the set drawn at twice the size: one
// texel stretched over more than about 1.3 pixels looks soft.
constexpr float kDenseScreen = 1.3f;

class Textures {
  public:
    // The running game's textures: its director keeps them and they go with it.
    static Textures& get();
    // Drops them (and the renderer set on them) while the game goes on.
    static void reset();

    void setRenderer(Renderer* renderer);  // not owned; textures are re-created on change
    Renderer& renderer();

    // Chooses the set of pictures for a window on which one unit of the game covers this many
    // pixels: the one drawn at twice the size above kDenseScreen, where the assets have it (else,
    // picture by picture, the one at their own size, which takes a quarter of the memory). Sprites
    // made before keep the pictures they show.
    void choosePictures(float pixelsPerUnit);
    int density() const;  // 1 or 2, of the chosen set

    // An image file from the asset folder "images/" (shared by name while held), decoded when
    // first drawn; null and one log line if the file is missing or its header unreadable (a
    // picture that then cannot be decoded logs once and stays empty).
    std::shared_ptr<Texture> image(const std::string& name);
    // The pixels behind a cached texture (for re-creating it on another renderer).
    const Image* pixels(const Texture* texture) const;

    // Loads an atlas ("Graphics.plist") from the asset folder "atlases/" (and, while pictures at
    // twice the size are chosen, its twin from "2x/atlases/"); its frames join the frame cache. Its
    // "texture" names its first page; a frame on another page names that page in its own
    // "texture", so pictures shown together can share a page and a screen holds only the pages it
    // shows. Loading the same atlas twice does nothing. False and a log line on failure.
    bool addAtlas(const std::string& plistName);
    // A frame by name across all loaded atlases; nothing and one log line if unknown.
    std::optional<SpriteFrame> frame(const std::string& name);

    // An image file from any asset folder ("particles/star.png", atlas pages), cached likewise.
    std::shared_ptr<Texture> file(const std::string& folder, const std::string& name);

    // Textures not drawn from a file (labels, particles): registered so they survive a renderer change.
    std::shared_ptr<Texture> fromImage(const Image& image);

  private:
    Textures();
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine
