// librsvg + cairo rendering. Cairo surfaces are premultiplied ARGB in native byte order; every
// picture leaves here as straight RGBA so the PNG files and the packer never see premultiplied data.
#include "tools/assetc/pictures/svg_render.h"

#include <cairo.h>
#include <librsvg/rsvg.h>

#include <cmath>
#include <cstdio>
#include <memory>

namespace pictures {

namespace {

// An RsvgHandle is a reference-counted GObject, so it is released with g_object_unref rather than
// delete.
struct HandleDeleter {
    void operator()(RsvgHandle* h) const { g_object_unref(h); }
};
using Handle = std::unique_ptr<RsvgHandle, HandleDeleter>;

Handle load(const std::string& svg, const std::string& label) {
    GError* error = nullptr;
    RsvgHandle* h =
        rsvg_handle_new_from_data(reinterpret_cast<const guint8*>(svg.data()), svg.size(), &error);
    if (!h) {
        std::fprintf(stderr, "pictures: %s is not a readable SVG: %s\n", label.c_str(),
                     error ? error->message : "unknown error");
        g_clear_error(&error);
        return nullptr;
    }
    // Fixes how physical units turn into pixels, so a width of 1in is 96 pixels. It has to be set
    // before the size is asked for or anything is drawn.
    rsvg_handle_set_dpi(h, 96.0);
    return Handle(h);
}

// Fails for a drawing whose size cannot be told in pixels, such as one given in percent, and for a
// side under one pixel, which leaves no usable canvas.
bool canvasSize(RsvgHandle* h, const std::string& label, double& w, double& hgt) {
    if (!rsvg_handle_get_intrinsic_size_in_pixels(h, &w, &hgt) || w < 1 || hgt < 1) {
        std::fprintf(stderr, "pictures: %s needs a width and a height\n", label.c_str());
        return false;
    }
    return true;
}

Image toStraight(cairo_surface_t* surface) {
    // Cairo may still hold pending drawing, so it must be flushed before the pixels are read
    // directly.
    cairo_surface_flush(surface);
    const int w = cairo_image_surface_get_width(surface);
    const int h = cairo_image_surface_get_height(surface);
    // The stride is in bytes and may be more than w * 4, so rows are found through it and not
    // through the width.
    const int stride = cairo_image_surface_get_stride(surface);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    Image out(w, h);
    for (int y = 0; y < h; ++y) {
        const uint32_t* row = reinterpret_cast<const uint32_t*>(data + static_cast<size_t>(y) * stride);
        for (int x = 0; x < w; ++x) {
            const uint32_t p = row[x];
            // Reading the pixel as one 32-bit number puts alpha in the top byte on machines of
            // either byte order.
            const unsigned a = p >> 24;
            uint8_t* o = out.pixel(x, y);
            o[3] = static_cast<uint8_t>(a);
            if (a == 0) {
                // A fully transparent pixel has no colour to recover, and the divisions below
                // would divide by zero.
                o[0] = o[1] = o[2] = 0;
                continue;
            }
            // Undo premultiplication with rounding.
            o[0] = static_cast<uint8_t>(std::min(255u, (((p >> 16) & 0xff) * 255 + a / 2) / a));
            // With alpha 128, a stored 64 becomes (64 * 255 + 64) / 128 = 128. The limit of 255
            // keeps a channel stored above its alpha from wrapping round in the byte.
            o[1] = static_cast<uint8_t>(std::min(255u, (((p >> 8) & 0xff) * 255 + a / 2) / a));
            o[2] = static_cast<uint8_t>(std::min(255u, ((p & 0xff) * 255 + a / 2) / a));
        }
    }
    return out;
}

// Draws either the whole document or one layer of it onto a fresh transparent canvas.
std::optional<Image> draw(RsvgHandle* h, int w, int hgt, const char* layer, const std::string& label) {
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, hgt);
    cairo_t* cr = cairo_create(surface);
    // librsvg fits the document to this viewport, so a canvas of twice the size is drawn at that
    // resolution, not enlarged afterwards.
    RsvgRectangle viewport{0, 0, static_cast<double>(w), static_cast<double>(hgt)};
    GError* error = nullptr;
    // A layer is drawn where it lies in the whole document, so the fill and the picture line up
    // pixel for pixel.
    const gboolean ok = layer ? rsvg_handle_render_layer(h, cr, layer, &viewport, &error)
                              : rsvg_handle_render_document(h, cr, &viewport, &error);
    cairo_destroy(cr);
    std::optional<Image> result;
    if (ok) {
        result = toStraight(surface);
    } else {
        std::fprintf(stderr, "pictures: %s does not render: %s\n", label.c_str(),
                     error ? error->message : "unknown error");
        g_clear_error(&error);
    }
    // toStraight has copied the pixels by now, and both outcomes pass through here.
    cairo_surface_destroy(surface);
    return result;
}

}  // namespace

std::optional<Rendered> renderSvg(const std::string& svg, const std::string& label, int scale) {
    Handle fillHandle = load(svg, label);
    if (!fillHandle) {
        return std::nullopt;
    }
    double w = 0, h = 0;
    if (!canvasSize(fillHandle.get(), label, w, h)) {
        return std::nullopt;
    }
    // Rounding up comes before scaling so that the dense canvas is exactly twice the plain one: a
    // width of 10.2 gives 11 and 22, while rounding 20.4 would give 21.
    const int iw = static_cast<int>(std::ceil(w)) * scale;
    const int ih = static_cast<int>(std::ceil(h)) * scale;

    Rendered out;
    if (rsvg_handle_has_sub(fillHandle.get(), "#fill")) {
        auto fill = draw(fillHandle.get(), iw, ih, "#fill", label);
        if (!fill) {
            // A fill that does not render fails the whole drawing, so no picture goes out without
            // the fill it declares.
            return std::nullopt;
        }
        // The crayon colour comes from a tint, so the fill must be pure white.
        for (size_t i = 0; i < fill->rgba.size(); i += 4) {
            // Only the colour is replaced. Alpha stays as drawn, so the soft edges of the fill
            // survive.
            const bool painted = fill->rgba[i + 3] != 0;
            fill->rgba[i] = fill->rgba[i + 1] = fill->rgba[i + 2] = painted ? 255 : 0;
        }
        out.fill = std::move(*fill);
    }

    // A second handle keeps the stylesheet that hides #fill away from the one the fill is drawn
    // from.
    Handle pictureHandle = load(svg, label);
    static const char kHideFill[] = "#fill { display: none !important; }";
    GError* error = nullptr;
    // The stylesheet must be in place before the picture is drawn. The length leaves out the
    // string's closing zero byte.
    if (out.fill &&
        !rsvg_handle_set_stylesheet(pictureHandle.get(), reinterpret_cast<const guint8*>(kHideFill),
                                    sizeof kHideFill - 1, &error)) {
        std::fprintf(stderr, "pictures: %s: cannot hide the fill: %s\n", label.c_str(),
                     error ? error->message : "unknown error");
        g_clear_error(&error);
        return std::nullopt;
    }
    auto picture = draw(pictureHandle.get(), iw, ih, nullptr, label);
    if (!picture) {
        return std::nullopt;
    }
    out.picture = std::move(*picture);
    return out;
}

std::optional<Measured> measureElement(const std::string& svg, const std::string& id,
                                       const std::string& label) {
    Handle h = load(svg, label);
    if (!h) {
        return std::nullopt;
    }
    Measured m;
    if (!canvasSize(h.get(), label, m.canvasW, m.canvasH)) {
        return std::nullopt;
    }
    const std::string ref = "#" + id;
    // The viewport is the canvas at its own size, neither rounded nor scaled, so the box comes
    // back in canvas units.
    RsvgRectangle viewport{0, 0, m.canvasW, m.canvasH};
    RsvgRectangle ink{}, logical{};
    GError* error = nullptr;
    if (!rsvg_handle_get_geometry_for_layer(h.get(), ref.c_str(), &viewport, &ink, &logical, &error)) {
        std::fprintf(stderr, "pictures: %s: cannot measure %s: %s\n", label.c_str(), ref.c_str(),
                     error ? error->message : "unknown error");
        g_clear_error(&error);
        return std::nullopt;
    }
    // The ink box includes the width of strokes, which the logical box leaves out, so it is the
    // one returned.
    m.ink = {ink.x, ink.y, ink.width, ink.height};
    return m;
}

}  // namespace pictures
