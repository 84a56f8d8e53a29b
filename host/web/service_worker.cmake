# Writes the service worker and packages.json with the version of the page's files: a hash of the
# packaged assets' MANIFEST and of the program, so that any change to either replaces every kept
# file. packages.json also names the packages there are (OUT/packages.txt, one a line).
#   cmake -DTEMPLATE=service_worker.js -DOUT=WEB_FOLDER -DFILES="MANIFEST;kolirama.wasm;..." -P service_worker.cmake
set(hashes "")
foreach(file IN LISTS FILES)
  file(SHA256 "${file}" hash)
  string(APPEND hashes "${hash}")
endforeach()
string(SHA256 version "${hashes}")
string(SUBSTRING "${version}" 0 16 KOLIRAMA_WEB_VERSION)
configure_file("${TEMPLATE}" "${OUT}/sw.js" @ONLY)
file(STRINGS "${OUT}/packages.txt" packages)
list(JOIN packages "\",\"" names)
file(WRITE "${OUT}/packages.json" "{\"version\":\"kolirama-${KOLIRAMA_WEB_VERSION}\",\"packages\":[\"${names}\"]}\n")
