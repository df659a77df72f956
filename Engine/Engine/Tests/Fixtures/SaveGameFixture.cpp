#include "SaveGameFixture.h"
