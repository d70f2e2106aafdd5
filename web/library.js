// What the game's C++ asks of the page (web/page/fennick.js), linked into fennick-solitaire.js.
mergeInto(LibraryManager.library, {
  // SDL2's audio and timers call these; no other library asks for them here.
  fennick_asset_ready__deps: ['$autoResumeAudioContext', '$dynCall'],
  fennick_asset_ready: function (path) {
    return Module.fennickAssetReady(UTF8ToString(path)) ? 1 : 0;
  },
});
