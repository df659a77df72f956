#pragma once

#include "CoreTypes.h"

// The interface of an engine module. The module manager creates the object,
// calls StartupModule once it is registered as loaded, and ShutdownModule
// before it destroys the object.
class IModuleInterface
{
public:
	virtual ~IModuleInterface() = default;

	virtual void StartupModule() {}
	// Before ShutdownModule at program exit, for every loaded module first.
	virtual void PreUnloadCallback() {}
	virtual void PostLoadCallback() {}
	virtual void ShutdownModule() {}
	virtual bool SupportsDynamicReloading() { return true; }
	virtual bool SupportsAutomaticShutdown() { return true; }
	virtual bool IsGameModule() const { return false; }
};
