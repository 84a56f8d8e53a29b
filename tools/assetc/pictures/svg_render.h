// Renders one SVG source with librsvg: the picture itself and, when the drawing has a
// <g id="fill">, the white fill that lies under the outline.
#pragma once

#include <optional>
#include <string>

#include "tools/assetc/pictures/image.h"

namespace pictures {

struct Rendered {
    Image picture;              // the whole drawing with #fill hidden
    std::optional<Image> fill;  // #fill alone, forced to white, on the same canvas
};

// `label` names the source in log lines. At `scale` 2 the canvas is twice as wide and high and
// the drawing fills it exactly as it fills the canvas at 1, for dense screens. Returns nothing
// (after a log line) for a broken SVG.
std::optional<Rendered> renderSvg(const std::string& svg, const std::string& label, int scale = 1);

struct Box {
    double x = 0, y = 0, w = 0, h = 0;
};

// Canvas size and the painted box of the element with the given id (in canvas units),
// as drawn in the whole document. Used by the generator to fit text into its place.
struct Measured {
    double canvasW = 0, canvasH = 0;
    Box ink;
};
std::optional<Measured> measureElement(const std::string& svg, const std::string& id,
                                       const std::string& label);

}  // namespace pictures
