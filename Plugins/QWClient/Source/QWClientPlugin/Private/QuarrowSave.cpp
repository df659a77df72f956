#include "QuarrowSave.h"

// UQuarrowSave is a plain record: its defaults are set where its properties are declared, and
// the engine's save system reads and writes it through its reflection.
