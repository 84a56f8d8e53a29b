# Links the game opens. Publishers set real values at configure time (-DKOLIRAMA_...=...); until
# then web links point at reserved example hosts and the store link at the game's own package id.
set(KOLIRAMA_PACKAGE_ID "com.quillmoss.kolirama" CACHE STRING "Store package id")
set(KOLIRAMA_STORE_DETAILS_LINK "market://details?id=${KOLIRAMA_PACKAGE_ID}" CACHE STRING "Store page of the game")
# A browser opens no market: link; the web build opens the store page at this address instead.
set(KOLIRAMA_STORE_WEB_LINK "https://store.quillmoss.example/store/apps/details?id=${KOLIRAMA_PACKAGE_ID}"
    CACHE STRING "Store page of the game on the web")
set(KOLIRAMA_PARENTS_PAGE_LINK "https://www.quillmoss.example/parents" CACHE STRING "Page for parents")
set(KOLIRAMA_MORE_GAMES_LINK "https://store.quillmoss.example/store/apps/dev?id=quillmoss&hl=en" CACHE STRING "The maker's other games")
set(KOLIRAMA_NEWS_LINK "https://www.quillmoss.example/blog" CACHE STRING "News page")
set(KOLIRAMA_VIDEO_LINK "https://video.quillmoss.example/watch?v=kolirama" CACHE STRING "Video page")
set(KOLIRAMA_SOCIAL_PAGE_LINK "https://social.quillmoss.example/quillmoss" CACHE STRING "The maker's social page")
set(KOLIRAMA_SUPPORT_MAIL_LINK "mailto:support@quillmoss.example?subject=Kolirama%20Google%20Play%207.12" CACHE STRING "Support mail link")
