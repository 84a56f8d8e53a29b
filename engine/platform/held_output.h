// What libraries print on standard error by themselves while a device starts (ALSA's eight lines
// on a machine without a sound card, PulseAudio's about a foreign XDG_RUNTIME_DIR): held back
// while this lives and then logged, line by line, so they show with --verbose only. The game's
// own warnings belong outside its scope.
#pragma once

namespace engine {

class HeldLibraryOutput {
  public:
    HeldLibraryOutput();
    ~HeldLibraryOutput();
    HeldLibraryOutput(const HeldLibraryOutput&) = delete;
    HeldLibraryOutput& operator=(const HeldLibraryOutput&) = delete;

  private:
    int saved_ = -1;  // standard error as it was
    int file_ = -1;   // where it goes meanwhile
};

}  // namespace engine
