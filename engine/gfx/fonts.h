// The font chains of fonts/fonts.plist (logical font name -> language -> faces, main face first)
// and the SDL_ttf faces behind them. Each face is opened once and resized as labels need.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

typedef struct _TTF_Font TTF_Font;

namespace engine {

struct FontFace {
    std::string file;  // in the asset folder "fonts/"
    int index = 0;
    TTF_Font* font = nullptr;  // null until first use, or if the file cannot be opened
    bool failed = false;
    int size = 0;       // pixel size the font is set to
    std::string bytes;  // the font file, read at first use; SDL_ttf reads from it while the face is open
};

class FontLibrary {
  public:
    static FontLibrary& get();
    ~FontLibrary();

    // The faces of a logical font for a language (the "en" chain if the language has none), each
    // opened and set to `pixels`; faces that cannot be opened are left out. Empty (and one log
    // line per font and language) if nothing usable is found.
    std::vector<FontFace*> chain(const std::string& font, const std::string& language, int pixels);

  private:
    FontLibrary() = default;
    void load();
    bool open(FontFace& face, int pixels);
    std::string root_;  // the asset root the chains were read from
    bool loaded_ = false;
    bool usable_ = false;  // fonts.plist was read
    std::map<std::string, std::map<std::string, std::vector<FontFace*>>> chains_;
    std::map<std::string, std::unique_ptr<FontFace>> faces_;  // by "file#index"
    std::map<std::string, bool> reported_;
};

}  // namespace engine
