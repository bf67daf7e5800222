/*
 * Asks glibc to give free heap memory back, keeping no padding.
 */
#include <malloc.h>

#include "platform/working_set.h"

void TrimWorkingSet() {
    malloc_trim(0);
}
