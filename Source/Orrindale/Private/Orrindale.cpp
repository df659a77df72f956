#include "Orrindale.h"

#include "Modules/ModuleManager.h"

// The game's own module has no work of its own at start-up or shut-down; its reflected types
// register themselves with the package "/Script/Orrindale".
IMPLEMENT_PRIMARY_GAME_MODULE(FDefaultGameModuleImpl, Orrindale, "Orrindale")
