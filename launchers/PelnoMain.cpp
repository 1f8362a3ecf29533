/*
 * Program entry that runs the shared launcher with Pelno's description.
 */
#include "launchers/LauncherApp.h"

int main(int argc, char** argv) { return launchers::runLauncher(launchers::pelnoBuild(), argc, argv); }
