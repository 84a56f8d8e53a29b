// The browser's host services: links open in a new browser tab; the language is the address's
// lang= or else the first of the browser's languages the game speaks; the files the page fetches
// while the game runs are asked for from the page (packages.js). The settings warning and the
// days are the desktop's: the browser gives the local time.
#pragma once

#include <optional>
#include <string>

#include "engine/audio/audio.h"
#include "host/desktop/desktop_host.h"

namespace web {

class WebHost : public desktop::DesktopHost {
  public:
    // `lang`: the address's lang=, or nullopt to follow the browser. `trace` hears the language
    // ("language"), the links opened ("url") and the warnings shown ("warn").
    WebHost(std::optional<std::string> lang, engine::EventSink trace)
        : desktop::DesktopHost(lang), asked_(lang.has_value()), trace_(std::move(trace)) {}
    std::optional<std::string> language() override;
    void openURL(const std::string& link) override;
    void warnSettings() override;
    Files gameFiles() override;
    Files languageFiles(const std::string& code) override;

  private:
    bool asked_;
    engine::EventSink trace_;
};

}  // namespace web
