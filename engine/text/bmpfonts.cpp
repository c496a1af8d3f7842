#include "engine/text/bmpfonts.h"

// Built before the program's entry, empty until their files are loaded.
TFont12 gc_BmpFont12;
TFont16 gc_BmpFont16;
TFont20 gc_BmpFont20;
TFont32 gc_BmpFont32;
