/*
 * Registers statically linked modules by name, creates them on demand and shuts them down in
 * reverse order of finished start-up. Registrations holds the factories, and Loaded owns the live
 * instances. Public calls take the same lock and call each other and module callbacks while
 * holding it, so the lock must be re-entrant. FindRegistration and FindLoaded take no lock and
 * expect the caller to hold it.
 */
#include "Modules/ModuleManager.h"
#include "Misc/ScopeLock.h"

#include <algorithm>

FModuleManager& FModuleManager::Get()
{
	static FModuleManager Instance;
	return Instance;
}

FModuleManager::~FModuleManager()
{
	// Modules still loaded at exit are destroyed without ShutdownModule: the
	// engine objects that it might use may be gone already.
	Loaded.clear();
}

void FModuleManager::RegisterStaticallyLinkedModule(const FName ModuleName, FInitializeStaticallyLinkedModule Initializer, bool bIsGameModule)
{
	FScopeLock ScopeLock(&Lock);
	// The first registration of a name wins; a duplicate, an empty name or an empty initializer is
	// silently ignored.
	if (ModuleName.IsNone() || !Initializer || FindRegistration(ModuleName)) return;
	Registrations.push_back(FRegistration{ModuleName, std::move(Initializer), bIsGameModule});
}

const FModuleManager::FRegistration* FModuleManager::FindRegistration(const FName& Name) const
{
	for (const FRegistration& Registration : Registrations)
	{
		if (Registration.Name == Name) return &Registration;
	}
	return nullptr;
}

int32 FModuleManager::FindLoaded(const FName& Name) const
{
	for (size_t I = 0; I < Loaded.size(); ++I)
	{
		if (Loaded[I].Name == Name) return static_cast<int32>(I);
	}
	return INDEX_NONE;
}

bool FModuleManager::ModuleExists(const TCHAR* ModuleName) const
{
	FScopeLock ScopeLock(&Lock);
	return FindRegistration(FName(ModuleName)) != nullptr;
}

TArray<FName> FModuleManager::GetRegisteredModuleNames() const
{
	FScopeLock ScopeLock(&Lock);
	TArray<FName> Names;
	for (const FRegistration& Registration : Registrations) Names.Add(Registration.Name);
	return Names;
}

// Returns the running instance if there is one, otherwise creates and starts it. The result is
// null when the name is unregistered or its initializer returns null. Loaded keeps ownership, so
// the pointer is good only until the module is unloaded.
IModuleInterface* FModuleManager::LoadModule(const FName ModuleName)
{
	FScopeLock ScopeLock(&Lock);
	const int32 Existing = FindLoaded(ModuleName);
	if (Existing != INDEX_NONE) return Loaded[static_cast<size_t>(Existing)].Module.get();
	const FRegistration* Registration = FindRegistration(ModuleName);
	if (!Registration) return nullptr;
	IModuleInterface* Module = Registration->Initializer();
	if (!Module) return nullptr;
	// Registered as loaded before it starts, so that a module asking for
	// itself during start-up gets itself and not a second instance.
	Loaded.push_back(FLoadedModule{ModuleName, std::unique_ptr<IModuleInterface>(Module), 0});
	Module->StartupModule();
	Module->PostLoadCallback();
	// Looked up again because start-up may have loaded or unloaded modules and shifted the
	// entries. The number is given after start-up, so dependencies come first: if A loads B while
	// starting, B gets 1 less than A when nothing else loads, and A is shut down before B.
	const int32 Index = FindLoaded(ModuleName);
	if (Index != INDEX_NONE) Loaded[static_cast<size_t>(Index)].LoadOrder = NextLoadOrder++;
	return Module;
}

IModuleInterface& FModuleManager::LoadModuleChecked(const FName ModuleName)
{
	IModuleInterface* Module = LoadModule(ModuleName);
	check(Module);
	return *Module;
}

bool FModuleManager::IsModuleLoaded(const FName ModuleName) const
{
	FScopeLock ScopeLock(&Lock);
	return FindLoaded(ModuleName) != INDEX_NONE;
}

IModuleInterface* FModuleManager::GetModule(const FName ModuleName) const
{
	FScopeLock ScopeLock(&Lock);
	const int32 Index = FindLoaded(ModuleName);
	return Index == INDEX_NONE ? nullptr : Loaded[static_cast<size_t>(Index)].Module.get();
}

bool FModuleManager::UnloadModule(const FName ModuleName, bool bIsShutdown)
{
	(void)bIsShutdown;
	FScopeLock ScopeLock(&Lock);
	const int32 Index = FindLoaded(ModuleName);
	if (Index == INDEX_NONE) return false;
	// Take the module out first: its ShutdownModule may load or unload others.
	std::unique_ptr<IModuleInterface> Module = std::move(Loaded[static_cast<size_t>(Index)].Module);
	// Once erased, the name counts as not loaded, so a nested unload of the same module returns
	// false instead of shutting it down twice.
	Loaded.erase(Loaded.begin() + Index);
	Module->ShutdownModule();
	Module.reset();
	return true;
}

// Starts non-game modules before game modules, each group in registration order. Modules already
// loaded as a dependency are simply found again, and one that fails to load does not stop the
// rest.
void FModuleManager::StartupAll()
{
	FScopeLock ScopeLock(&Lock);
	// Copy the names: starting a module may register or load others.
	std::vector<FName> Others;
	std::vector<FName> Games;
	for (const FRegistration& Registration : Registrations) (Registration.bIsGameModule ? Games : Others).push_back(Registration.Name);
	for (const FName& Name : Others) LoadModule(Name);
	for (const FName& Name : Games) LoadModule(Name);
}

// Runs in two passes: PreUnloadCallback on the loaded modules while they are still in place, then
// the unloading itself, both newest first.
void FModuleManager::ShutdownAll()
{
	FScopeLock ScopeLock(&Lock);
	std::vector<FName> Order;
	// Returns names rather than pointers, because callbacks may change Loaded and invalidate
	// pointers into it. With orders 1, 2 and 0 the result is 0, 2, 1.
	auto SortedByLoadOrder = [this]() {
		std::vector<const FLoadedModule*> Modules;
		for (const FLoadedModule& M : Loaded) Modules.push_back(&M);
		// Modules still starting (order 0) count as the newest.
		std::sort(Modules.begin(), Modules.end(), [](const FLoadedModule* A, const FLoadedModule* B) {
			const uint64 OrderA = A->LoadOrder == 0 ? UINT64_MAX : A->LoadOrder;
			const uint64 OrderB = B->LoadOrder == 0 ? UINT64_MAX : B->LoadOrder;
			return OrderA > OrderB;
		});
		std::vector<FName> Names;
		for (const FLoadedModule* M : Modules) Names.push_back(M->Name);
		return Names;
	};
	for (const FName& Name : SortedByLoadOrder())
	{
		// An earlier callback may have unloaded this module, hence the fresh lookup.
		if (IModuleInterface* Module = GetModule(Name)) Module->PreUnloadCallback();
	}
	// A ShutdownModule may load another module; keep going until none is left.
	while (!Loaded.empty())
	{
		// The order is recomputed on each round, and names that have gone in the meantime make
		// UnloadModule return false without effect.
		for (const FName& Name : SortedByLoadOrder()) UnloadModule(Name, true);
	}
}
