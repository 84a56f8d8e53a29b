// The link values come from the build as compile definitions of the game library.
#include "game/app/links.h"

namespace links {
const char* const storeDetailsLink = KOLIRAMA_STORE_DETAILS_LINK;
const char* const parentsPageLink = KOLIRAMA_PARENTS_PAGE_LINK;
const char* const moreGamesLink = KOLIRAMA_MORE_GAMES_LINK;
const char* const newsLink = KOLIRAMA_NEWS_LINK;
const char* const videoLink = KOLIRAMA_VIDEO_LINK;
const char* const socialPageLink = KOLIRAMA_SOCIAL_PAGE_LINK;
const char* const supportMailLink = KOLIRAMA_SUPPORT_MAIL_LINK;
}  // namespace links
