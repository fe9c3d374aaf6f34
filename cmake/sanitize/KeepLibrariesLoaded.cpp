// Linked into the sanitizer build only (make sanitize).
//
// Outside libraries loaded at run time and unloaded before exit take their globals with them:
// memory that a graphics driver keeps for the whole process through a global (Mesa's software
// driver, which SDL's window loads and unloads) is then reported by LeakSanitizer as leaked,
// from a stack that ends in the unmapped library, so no suppression can name it. Keeping every
// library loaded until exit keeps those globals visible to the leak check, and keeps the frames
// of real leaks in outside libraries nameable in scripts/lsan.supp.
//
// The executable's definition takes precedence over the C library's (and the sanitizer
// runtime's) for every library of the process.
extern "C" int dlclose(void*) {
    return 0;
}
