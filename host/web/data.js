// The game's data folder (the settings, the progress record, a parent's recordings) kept in the
// browser's own storage (IndexedDB, through emscripten's IDBFS) so that it outlasts a reload, a
// closed tab and a restarted browser. It is read into the page's memory before the game starts and
// written back after every save of the settings and when the page is hidden; a save is one
// IndexedDB transaction, so the stored folder holds the old files or the new ones, never a mix.
// Of two tabs on one origin only the first keeps what it changes: the second plays with the
// settings it found, saves nothing and says so on the page, as a second game on one data folder
// does on the desktop. Runs inside the game's script, before it starts (emcc --pre-js).
(() => {
  const folder = "/data";
  // The desktop's --store: the settings, progress/ and voices/ all go into this folder.
  Module.arguments = (Module.arguments || []).concat(["--store", folder]);

  const state = { keeps: true, saving: false, again: false };

  // A line at the page's top, in the page's language (index.html's words).
  function note(key) {
    const line = document.createElement("div");
    line.id = "note";
    showText(line, key);
    console.warn("kolirama: " + line.textContent);
    line.style.cssText = "position:fixed;left:0;right:0;top:0;padding:0.2em;text-align:center;z-index:2;" +
      "background:rgba(27,42,74,0.8);color:#fff;font:14px system-ui,sans-serif;pointer-events:none";
    document.body.appendChild(line);
  }

  // One save at a time (IDBFS may not run two at once); a save asked for meanwhile follows it.
  function save() {
    if (!state.keeps) return;
    if (state.saving) {
      state.again = true;
      return;
    }
    state.saving = true;
    FS.syncfs(false, (error) => {
      state.saving = false;
      if (error) console.warn("kolirama: the settings could not be saved in the browser's storage (" + error + ")");
      if (state.again) {
        state.again = false;
        save();
      }
    });
  }
  // The game tells of a save as it begins: the folder is read once the file is written.
  Module.keepData = () => setTimeout(save, 0);

  // The first tab holds the lock as long as it lives; a second one does not get it.
  function takeLock(done) {
    if (!navigator.locks) return done();
    navigator.locks.request("kolirama-data", { ifAvailable: true }, (lock) => {
      if (!lock) {
        state.keeps = false;
        note("otherTab");
        return done();
      }
      done();
      return new Promise(() => {});
    }).catch(() => done());
  }

  // The language a parent chose in the game, which the page then speaks too; null if none.
  function chosenLanguage() {
    try {
      const settings = JSON.parse(FS.readFile(folder + "/settings.json", { encoding: "utf8" }));
      return settings.forced_language ? settings.last_language : null;
    } catch {
      return null;
    }
  }

  Module.preRun = [].concat(Module.preRun || [], () => {
    FS.mkdir(folder);
    FS.mount(IDBFS, {}, folder);
    addRunDependency("kolirama-data");
    FS.syncfs(true, (error) => {
      if (error) {
        state.keeps = false;
        note("noStorage");
      } else {
        usePageLanguage(chosenLanguage());
      }
      // After the folder is read, so that a second tab's line speaks the chosen language.
      takeLock(() => removeRunDependency("kolirama-data"));
    });
    // Asks the browser not to clear the folder when the device runs short of space.
    if (navigator.storage && navigator.storage.persist) navigator.storage.persist().catch(() => {});
  });

  document.addEventListener("visibilitychange", () => {
    if (document.hidden) save();
  });
})();
