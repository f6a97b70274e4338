/*
 * Supplies the function that the module lookup test finds and calls.
 */
#include "ProgramModule.h"

HALCYRA_MODULE_FUNCTION int halcyraTestAnswer() {
    return 42;
}
