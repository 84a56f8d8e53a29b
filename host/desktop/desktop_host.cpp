// Desktop host services: locale mapping, link opening through xdg-open, the settings warning.
#include "host/desktop/desktop_host.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include "engine/platform/log.h"
#include "game/util/utilities.h"
#include "host/desktop/settings_warning.h"

extern char** environ;

namespace desktop {

namespace {

constexpr const char* kOpener = "/usr/bin/xdg-open";

std::string lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
    return s;
}

// "zh_Hant_TW.UTF-8@x" -> {"zh", "hant", "tw"}: the parts before the encoding and modifier.
std::vector<std::string> localeParts(const std::string& locale) {
    const std::string base = lower(locale.substr(0, locale.find_first_of(".@")));
    std::vector<std::string> parts;
    std::size_t from = 0;
    while (from <= base.size()) {
        const auto to = base.find_first_of("_-", from);
        parts.push_back(base.substr(from, to == std::string::npos ? std::string::npos : to - from));
        if (to == std::string::npos) break;
        from = to + 1;
    }
    return parts;
}

}  // namespace

std::optional<std::string> spokenLanguageForLocale(const std::string& locale) {
    const auto parts = localeParts(locale);
    const std::string& lang = parts.front();
    if (lang == "zh") {
        // Traditional characters in Taiwan, Hong Kong and Macau, or wherever the script says so.
        const bool traditional = std::any_of(parts.begin() + 1, parts.end(), [](const std::string& p) {
            return p == "tw" || p == "hk" || p == "mo" || p == "hant";
        });
        return traditional ? "tc" : "sc";
    }
    if (lang == "ja") return "jp";
    if (lang == "de") return "ge";
    if (lang == "es") return "sp";
    if (lang == "pt") return "bp";
    for (const char* same : {"en", "fr", "ko", "ru", "fa", "ar"}) {
        if (lang == same) return lang;
    }
    return std::nullopt;
}

std::string gameLanguageForLocale(const std::string& locale) {
    return spokenLanguageForLocale(locale).value_or("en");
}

std::string gameLanguageForLocales(const std::vector<std::string>& locales) {
    for (const std::string& locale : locales)
        if (auto code = spokenLanguageForLocale(locale)) return *code;
    return "en";
}

std::string gameLanguageForOption(const std::string& code) {
    return Utilities::isLanguageCode(code) ? code : gameLanguageForLocale(code);
}

std::optional<std::string> localeFromEnvironment() {
    for (const char* name : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(name);
        if (!value || !*value) continue;
        std::string locale = value;
        // LANGUAGE is a list of preferences, "fr:en"; the first one counts.
        if (std::strcmp(name, "LANGUAGE") == 0) locale = locale.substr(0, locale.find(':'));
        if (!locale.empty()) return locale;
    }
    return std::nullopt;
}

DesktopHost::DesktopHost(std::optional<std::string> lang) : lang_(std::move(lang)) {}

DesktopHost::~DesktopHost() { reapChildren(); }

std::optional<std::string> DesktopHost::language() {
    if (lang_) return gameLanguageForOption(*lang_);
    const auto locale = localeFromEnvironment();
    if (!locale) return std::nullopt;
    return gameLanguageForLocale(*locale);
}

void DesktopHost::openURL(const std::string& link) {
    // A link that starts with '-' would read as an option of xdg-open.
    if (link.empty() || link.front() == '-') {
        engine::warn("not opening the link \"%s\"", link.c_str());
        return;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    std::string program = "xdg-open";
    std::string argument = link;
    char* argv[] = {program.data(), argument.data(), nullptr};
    pid_t pid = 0;
    // From the system's own place, never looked up along PATH: a folder early in the caller's
    // PATH must not decide what a parent's tap runs.
    const int err = posix_spawn(&pid, kOpener, &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    if (err != 0) {
        engine::warn("cannot open %s: %s did not start (%s)", link.c_str(), kOpener, std::strerror(err));
        return;
    }
    children_.push_back(pid);
}

void DesktopHost::reapChildren() {
    std::erase_if(children_, [](pid_t pid) {
        int status = 0;
        return waitpid(pid, &status, WNOHANG) != 0;  // finished, or no longer ours
    });
}

int DesktopHost::today() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    if (!localtime_r(&now, &local)) return static_cast<int>(now / 86400);
    return static_cast<int>((now + local.tm_gmtoff) / 86400);
}

void DesktopHost::warnSettings() { showSettingsWarning(); }

}  // namespace desktop
