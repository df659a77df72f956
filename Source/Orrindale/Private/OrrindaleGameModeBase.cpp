#include "OrrindaleGameModeBase.h"
