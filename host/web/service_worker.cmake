# Writes the service worker with the version of the page's files: a hash of the packaged assets'
# MANIFEST and of the program, so that any change to either replaces every kept file.
#   cmake -DTEMPLATE=service_worker.js -DOUT=sw.js -DFILES="MANIFEST;kolirama.wasm;..." -P service_worker.cmake
set(hashes "")
foreach(file IN LISTS FILES)
  file(SHA256 "${file}" hash)
  string(APPEND hashes "${hash}")
endforeach()
string(SHA256 version "${hashes}")
string(SUBSTRING "${version}" 0 16 KOLIRAMA_WEB_VERSION)
configure_file("${TEMPLATE}" "${OUT}" @ONLY)
