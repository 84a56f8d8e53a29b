// The browser's host services: links open in a new browser tab. The language (the page passes the
// address's lang= or else the browser's own language, as a locale), the settings warning and the
// days are the desktop's: the browser gives the local time.
#pragma once

#include <optional>
#include <string>

#include "engine/audio/audio.h"
#include "host/desktop/desktop_host.h"

namespace web {

class WebHost : public desktop::DesktopHost {
  public:
    // `trace` hears the links opened ("url") and the warnings shown ("warn").
    WebHost(std::optional<std::string> lang, engine::EventSink trace)
        : desktop::DesktopHost(std::move(lang)), trace_(std::move(trace)) {}
    void openURL(const std::string& link) override;
    void warnSettings() override;

  private:
    engine::EventSink trace_;
};

}  // namespace web
