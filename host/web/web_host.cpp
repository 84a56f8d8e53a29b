// The browser's languages and links; the page's packages of files.
#include "host/web/web_host.h"

#include <emscripten.h>

#include <sstream>
#include <string>
#include <vector>

#include "engine/gfx/textures.h"
#include "engine/platform/log.h"

namespace web {

namespace {

// navigator.languages, most preferred first, as locales such as "fr-FR".
std::vector<std::string> browserLanguages() {
    const std::string list = emscripten_run_script_string(
        "(navigator.languages && navigator.languages.length ? navigator.languages : [navigator.language || "
        "\"\"])"
        ".join(\"\\n\")");
    std::vector<std::string> out;
    std::istringstream lines(list);
    for (std::string line; std::getline(lines, line);) out.push_back(line);
    return out;
}

// A package's state as the page has it (0 here, 1 coming, 2 missing); its first ask starts the fetch.
engine::Host::Files package(const std::string& name) {
    return static_cast<engine::Host::Files>(
        EM_ASM_INT({ return Module.packages.files(UTF8ToString($0)); }, name.c_str()));
}

}  // namespace

std::optional<std::string> WebHost::language() {
    const std::string code =
        asked_ ? DesktopHost::language().value_or("en") : desktop::gameLanguageForLocales(browserLanguages());
    trace_("language", engine::Fields().add("code", code));
    return code;
}

engine::Host::Files WebHost::gameFiles() {
    const Files core = package("core");
    // The pictures at twice the size where the game shows those, else the plain ones.
    const Files pictures = package(engine::Textures::get().density() == 2 ? "dense" : "plain");
    if (core == Files::coming || pictures == Files::coming) return Files::coming;
    return core == Files::missing || pictures == Files::missing ? Files::missing : Files::here;
}

engine::Host::Files WebHost::languageFiles(const std::string& code) { return package("lang-" + code); }

void WebHost::openURL(const std::string& link) {
    trace_("url", engine::Fields().add("link", link));
    // The store's market: link has a page on the web, configured beside it.
    const std::string opened = link.rfind("market://", 0) == 0 ? KOLIRAMA_STORE_WEB_LINK : link;
    // Only web and mail links: a "javascript:" link must not run in the game's page.
    if (opened.rfind("https://", 0) != 0 && opened.rfind("http://", 0) != 0 &&
        opened.rfind("mailto:", 0) != 0) {
        engine::warn("not opening the link \"%s\"", opened.c_str());
        return;
    }
    // A new tab that cannot reach back into the game's page.
    EM_ASM({ window.open(UTF8ToString($0), "_blank", "noopener"); }, opened.c_str());
}

void WebHost::warnSettings() {
    trace_("warn", engine::Fields());
    desktop::DesktopHost::warnSettings();
}

}  // namespace web
