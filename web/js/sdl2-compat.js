// Passed to the browser link with --js-library.
//
// SDL2 2.26's emscripten audio driver calls two helpers of emscripten's JS runtime from inline
// EM_ASM code: autoResumeAudioContext (so the page's AudioContext resumes on the first touch or
// key) and dynCall (to call SDL's audio callback back in wasm). EM_ASM text declares no
// dependencies, and emscripten 3.1.6 links those two helpers only for its own downloaded SDL2
// port. With SDL2 built from Debian's sources, opening audio throws "autoResumeAudioContext is
// not defined", and once that is there the first audio buffer throws "dynCall is not defined".
// Asking for them here links the runtime's own versions; copies of our own would replace dynCall
// for every other part of the runtime that calls it.
//
// Library files are evaluated by the JS compiler with its settings in scope, which is how
// emscripten's own libraries force-include what they need.
DEFAULT_LIBRARY_FUNCS_TO_INCLUDE.push('$autoResumeAudioContext', '$dynCall');
