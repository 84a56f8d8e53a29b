// Cairo draws the sheet; pictures bigger than a cell are shown scaled down (the label says so).
#include "tools/assetc/pictures/contact_sheet.h"

#include <cairo.h>

#include <algorithm>
#include <cstdio>
#include <string>

namespace pictures {

namespace {

// Lays the pictures out in rows on a PNG of fixed width, each with a label under it. A first pass
// measures labels and pictures, then a second gives the cells their places; painting comes last,
// because the sheet's height is known only once the last row is placed. The cells point into the
// caller's vector, which must stay unchanged until the painting ends. Each paint goes through a
// temporary premultiplied copy of the pixels.
constexpr int kCellMax = 240;  // pictures larger than this are scaled down on the sheet
// Height kept free under a picture. The label's baseline sits 18 below the picture, which leaves
// 12 for descenders.
constexpr int kLabel = 30;
constexpr double kLabelSize = 13;
constexpr int kGap = 12;
constexpr int kSheetWidth = 2000;

// The four crayon colours, so a reviewer sees the fills as a child will.
constexpr unsigned char kCrayons[4][3] = {{0, 124, 255}, {98, 214, 0}, {255, 192, 0}, {230, 0, 0}};

// A premultiplied cairo surface of a straight RGBA picture, optionally multiplied by a tint.
cairo_surface_t* toSurface(const Image& image, const unsigned char* tint) {
    // The caller owns the returned surface and has to destroy it.
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, image.width, image.height);
    // Cairo wants a flush before its pixels are touched directly, and the mark_dirty below
    // afterwards; otherwise it may draw from stale contents.
    cairo_surface_flush(s);
    unsigned char* data = cairo_image_surface_get_data(s);
    const int stride = cairo_image_surface_get_stride(s);
    for (int y = 0; y < image.height; ++y) {
        // The stride counts bytes, so the row offset is added before the cast to 32-bit pixels.
        uint32_t* row = reinterpret_cast<uint32_t*>(data + static_cast<size_t>(y) * stride);
        for (int x = 0; x < image.width; ++x) {
            const uint8_t* p = image.pixel(x, y);
            unsigned r = p[0], g = p[1], b = p[2];
            if (tint) {
                // A white pixel takes exactly the tint colour and a black one stays black.
                r = r * tint[0] / 255;
                g = g * tint[1] / 255;
                b = b * tint[2] / 255;
            }
            const unsigned a = p[3];
            // ARGB32 is one native-endian word with alpha on top and the colours already
            // multiplied by it: red 200 at alpha 128 is stored as 100.
            row[x] = (a << 24) | ((r * a / 255) << 16) | ((g * a / 255) << 8) | (b * a / 255);
        }
    }
    cairo_surface_mark_dirty(s);
    return s;
}

void paintImage(cairo_t* cr, const Image& image, const unsigned char* tint, double x, double y,
                double scale) {
    cairo_surface_t* s = toSurface(image, tint);
    // The save and restore keep this move and scale from carrying over to the next cell, whose
    // coordinates are sheet pixels.
    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_scale(cr, scale, scale);
    cairo_set_source_surface(cr, s, 0, 0);
    cairo_paint(cr);
    cairo_restore(cr);
    cairo_surface_destroy(s);
}

struct Cell {
    const Picture* picture;
    double scale;
    std::string label;
    int w, h;  // cell size including the label
    int x = 0, y = 0;
};

}  // namespace

bool writeContactSheet(const std::filesystem::path& file, const std::string& title,
                       const std::vector<Picture>& pictures) {
    // Labels are measured first so that a cell is never narrower than its label.
    cairo_surface_t* scratch = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 1, 1);
    // Nothing is drawn here; the context only serves to measure text. Its font and size must match
    // those used for the labels below, or the cell widths would be wrong.
    cairo_t* measure = cairo_create(scratch);
    cairo_select_font_face(measure, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
    cairo_set_font_size(measure, kLabelSize);
    std::vector<Cell> cells;
    for (const auto& p : pictures) {
        const int big = std::max(p.picture.width, p.picture.height);
        // The longer side decides and nothing is enlarged: 480x100 gets 0.5 and is shown as
        // 240x50.
        const double scale = big > kCellMax ? static_cast<double>(kCellMax) / big : 1.0;
        std::string label =
            p.name + "  " + std::to_string(p.picture.width) + "x" + std::to_string(p.picture.height);
        if (p.fill) {
            label += " +f";
        }
        if (scale < 1.0) {
            label += " (small)";
        }
        cairo_text_extents_t ext;
        cairo_text_extents(measure, label.c_str(), &ext);
        const int w =
            std::max(static_cast<int>(ext.x_advance) + 4, static_cast<int>(p.picture.width * scale));
        const int h = static_cast<int>(p.picture.height * scale) + kLabel;
        cells.push_back({&p, scale, label, w, h});
    }
    cairo_destroy(measure);
    cairo_surface_destroy(scratch);
    int x = kGap, y = 60, rowH = 0;
    for (auto& c : cells) {
        // A cell must leave a gap at the right edge too: at x 1700 a width of 300 needs 2012, more
        // than 2000, so it opens a new row below the tallest cell of this one.
        if (x + c.w + kGap > kSheetWidth) {
            x = kGap;
            y += rowH + kGap;
            rowH = 0;
        }
        c.x = x;
        c.y = y;
        x += c.w + kGap;
        rowH = std::max(rowH, c.h);
    }
    // With no pictures this is 72, enough for the title line alone.
    const int height = y + rowH + kGap;

    cairo_surface_t* sheet = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kSheetWidth, height);
    cairo_t* cr = cairo_create(sheet);
    cairo_set_source_rgb(cr, 0.86, 0.84, 0.80);
    cairo_paint(cr);
    cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
    cairo_set_font_size(cr, 28);
    cairo_set_source_rgb(cr, 0.1, 0.1, 0.15);
    cairo_move_to(cr, kGap, 40);
    cairo_show_text(cr, (title + "  (" + std::to_string(pictures.size()) + " pictures)").c_str());
    cairo_set_font_size(cr, 16);
    // Showing text moves the current point to its end, so the legend follows the title on the same
    // line.
    cairo_show_text(cr,
                    "     +f: the frame f-NAME lies under it, tinted in a crayon colour;"
                    " (small): shown scaled down; the light box is the full picture");

    int crayon = 0;
    for (const auto& c : cells) {
        const Picture& p = *c.picture;
        const double pw = p.picture.width * c.scale, ph = p.picture.height * c.scale;
        // A lighter box shows the picture's full canvas (its content size in the game).
        cairo_set_source_rgb(cr, 0.95, 0.94, 0.91);
        cairo_rectangle(cr, c.x, c.y, pw, ph);
        cairo_fill(cr);
        if (p.fill) {
            // The fill goes first, at the same origin and scale, so that the outline covers its
            // edges. The crayon advances only for pictures with a fill, so neighbouring fills
            // differ in colour.
            paintImage(cr, *p.fill, kCrayons[crayon++ % 4], c.x, c.y, c.scale);
        }
        paintImage(cr, p.picture, nullptr, c.x, c.y, c.scale);

        cairo_set_font_size(cr, kLabelSize);
        cairo_set_source_rgb(cr, 0.1, 0.1, 0.15);
        cairo_move_to(cr, c.x, c.y + ph + 18);
        cairo_show_text(cr, c.label.c_str());
    }
    cairo_destroy(cr);
    std::filesystem::create_directories(file.parent_path());
    const bool ok = cairo_surface_write_to_png(sheet, file.c_str()) == CAIRO_STATUS_SUCCESS;
    cairo_surface_destroy(sheet);
    if (!ok) {
        std::fprintf(stderr, "pictures: cannot write the review sheet %s\n", file.c_str());
    }
    return ok;
}

}  // namespace pictures
