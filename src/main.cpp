/*
 * Passes the command line to ts::RunMain and returns its result.
 */
#include "app/Runner.h"

int main(int argc, char** argv) {
    return ts::RunMain(argc, argv);
}
