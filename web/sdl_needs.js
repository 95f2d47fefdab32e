// What SDL's browser code calls in emscripten's JS library. Emscripten's own SDL port
// asks for these; this build links SDL from Debian's sources instead, so the link pulls
// them in through this entry (web/web.cmake names it).
mergeInto(LibraryManager.library, {
  pw_sdl_needs__deps: ['$autoResumeAudioContext', '$dynCall'],
  pw_sdl_needs: function () {},
});
