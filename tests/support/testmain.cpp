/*
 * Hands the arguments to the registry runner and returns its exit status.
 */
#include "testregistry.h"

int main(int argc, char **argv)
{
    return tolmtest::runAll(argc, argv);
}
