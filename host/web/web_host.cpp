// Links through the browser.
#include "host/web/web_host.h"

#include <emscripten.h>

#include "engine/platform/log.h"

namespace web {

void WebHost::openURL(const std::string& link) {
    trace_("url", engine::Fields().add("link", link));
    // Only web and mail links: a "javascript:" link must not run in the game's page.
    if (link.rfind("https://", 0) != 0 && link.rfind("http://", 0) != 0 && link.rfind("mailto:", 0) != 0) {
        engine::warn("not opening the link \"%s\"", link.c_str());
        return;
    }
    // A new tab that cannot reach back into the game's page.
    EM_ASM({ window.open(UTF8ToString($0), "_blank", "noopener"); }, link.c_str());
}

void WebHost::warnSettings() {
    trace_("warn", engine::Fields());
    desktop::DesktopHost::warnSettings();
}

}  // namespace web
