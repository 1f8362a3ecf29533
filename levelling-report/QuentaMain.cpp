/*
 * Hands the command line to runQuenta and returns its exit code.
 */
#include "levelling-report/QuentaApp.h"

int main(int argc, char** argv) { return quenta::runQuenta(argc, argv); }
