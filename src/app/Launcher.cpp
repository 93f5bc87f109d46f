#include "app/Launcher.h"

#include <cstdio>

int Launcher::Main(int, char**) {
    std::fprintf(stderr, "webcity: not built yet\n");
    return 2;
}
