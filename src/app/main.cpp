/*
 * Passes the command line straight to Launcher::Main and returns its result as the exit status.
 */
#include "app/Launcher.h"

int main(int argc, char** argv) {
    return Launcher::Main(argc, argv);
}
