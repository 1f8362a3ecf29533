/*
 * Runs the launcher for Terrak's build; its result becomes the exit status.
 */
#include "launchers/LauncherApp.h"

int main(int argc, char** argv) { return launchers::runLauncher(launchers::terrakBuild(), argc, argv); }
