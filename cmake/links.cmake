# Links the game opens. Publishers set real values at configure time; until then web links point at
# reserved example hosts and the store link at the game's own package id.
set(KOLIRAMA_PACKAGE_ID "com.quillmoss.kolirama" CACHE STRING "Store package id")
set(KOLIRAMA_STORE_DETAILS_LINK "market://details?id=${KOLIRAMA_PACKAGE_ID}" CACHE STRING "Store page of the game")
set(KOLIRAMA_PARENTS_PAGE_LINK "https://kolirama.example/parents" CACHE STRING "Page for parents")
set(KOLIRAMA_MORE_GAMES_LINK "https://kolirama.example/games" CACHE STRING "The maker's other games")
set(KOLIRAMA_NEWS_LINK "https://kolirama.example/news" CACHE STRING "News page")
set(KOLIRAMA_VIDEO_LINK "https://video.kolirama.example/" CACHE STRING "Video channel")
set(KOLIRAMA_SOCIAL_PAGE_LINK "https://social.kolirama.example/kolirama" CACHE STRING "Social page")
set(KOLIRAMA_SUPPORT_MAIL_LINK "mailto:support@kolirama.example" CACHE STRING "Support mail link")
