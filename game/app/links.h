// The links the game opens outside itself. Their values are build settings (cmake/links.cmake),
// so a publisher sets real ones without touching the code.
#pragma once

namespace links {
extern const char* const storeDetailsLink;  // the game's page in the store
extern const char* const parentsPageLink;   // the maker's page for parents
extern const char* const moreGamesLink;     // the maker's games in the store
extern const char* const newsLink;          // the maker's news
extern const char* const videoLink;         // a video of the game
extern const char* const socialPageLink;    // the maker's social page
extern const char* const supportMailLink;   // a mail to support
}  // namespace links
