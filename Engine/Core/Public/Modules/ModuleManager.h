#pragma once

#include "CoreTypes.h"
#include "Containers/Array.h"
#include "HAL/CriticalSection.h"
#include "Modules/ModuleInterface.h"
#include "Templates/Function.h"
#include "UObject/NameTypes.h"

#include <memory>
#include <type_traits>
#include <vector>

// A module with nothing to do at start-up or shutdown.
class FDefaultModuleImpl : public IModuleInterface
{
};

class FDefaultGameModuleImpl : public FDefaultModuleImpl
{
public:
	bool IsGameModule() const override { return true; }
};

// The module manager. Modules are linked statically and register themselves
// during static initialisation (IMPLEMENT_MODULE); loading one creates its
// object and starts it. Game thread only.
class FModuleManager
{
public:
	using FInitializeStaticallyLinkedModule = TFunction<IModuleInterface*()>;

	static FModuleManager& Get();

	// Called by the registrants during static initialisation; the first
	// registration of a name wins.
	void RegisterStaticallyLinkedModule(const FName ModuleName, FInitializeStaticallyLinkedModule Initializer, bool bIsGameModule = false);
	bool ModuleExists(const TCHAR* ModuleName) const;
	TArray<FName> GetRegisteredModuleNames() const;

	// Loads and starts the module, or returns it when it is loaded; null for a
	// name that is not registered. A module that loads another from its
	// StartupModule gets it started first, and shut down after itself.
	IModuleInterface* LoadModule(const FName ModuleName);
	IModuleInterface& LoadModuleChecked(const FName ModuleName);
	bool IsModuleLoaded(const FName ModuleName) const;
	IModuleInterface* GetModule(const FName ModuleName) const;
	// Shuts the module down and destroys it. False when it was not loaded.
	bool UnloadModule(const FName ModuleName, bool bIsShutdown = false);

	// Loads every registered module in registration order, the game modules
	// (registered with IMPLEMENT_GAME_MODULE or IMPLEMENT_PRIMARY_GAME_MODULE,
	// or derived from FDefaultGameModuleImpl) after all others.
	void StartupAll();
	// Calls PreUnloadCallback on every loaded module, then shuts them down and
	// destroys them in the reverse of the order in which they finished starting.
	void ShutdownAll();

	// The name given to IMPLEMENT_PRIMARY_GAME_MODULE, or empty.
	const FString& GetPrimaryGameName() const { return PrimaryGameName; }
	void SetPrimaryGameName(const FString& Name) { PrimaryGameName = Name; }
	// The build target that the primary game module was compiled for (UE_TARGET_NAME, else the
	// game's name), recorded by IMPLEMENT_PRIMARY_GAME_MODULE; empty without one.
	const FString& GetBuildTargetName() const { return BuildTargetName; }
	void SetBuildTargetName(const FString& Name) { BuildTargetName = Name; }

	template <typename TModuleInterface>
	static TModuleInterface& LoadModuleChecked(const FName ModuleName)
	{
		return static_cast<TModuleInterface&>(Get().LoadModuleChecked(ModuleName));
	}
	template <typename TModuleInterface>
	static TModuleInterface* LoadModulePtr(const FName ModuleName)
	{
		return static_cast<TModuleInterface*>(Get().LoadModule(ModuleName));
	}
	template <typename TModuleInterface>
	static TModuleInterface& GetModuleChecked(const FName ModuleName)
	{
		IModuleInterface* Module = Get().GetModule(ModuleName);
		check(Module);
		return static_cast<TModuleInterface&>(*Module);
	}
	template <typename TModuleInterface>
	static TModuleInterface* GetModulePtr(const FName ModuleName)
	{
		return static_cast<TModuleInterface*>(Get().GetModule(ModuleName));
	}

	~FModuleManager();

private:
	FModuleManager() = default;

	struct FRegistration
	{
		FName Name;
		FInitializeStaticallyLinkedModule Initializer;
		bool bIsGameModule = false;
	};
	struct FLoadedModule
	{
		FName Name;
		std::unique_ptr<IModuleInterface> Module;
		// 0 while StartupModule runs; then the position in the start-up order.
		uint64 LoadOrder = 0;
	};

	const FRegistration* FindRegistration(const FName& Name) const;
	int32 FindLoaded(const FName& Name) const;

	mutable FCriticalSection Lock;
	std::vector<FRegistration> Registrations;
	std::vector<FLoadedModule> Loaded;
	uint64 NextLoadOrder = 1;
	FString PrimaryGameName;
	FString BuildTargetName;
};

// Registers a statically linked module class under a name when constructed.
template <class ModuleClass>
class FStaticallyLinkedModuleRegistrant
{
public:
	explicit FStaticallyLinkedModuleRegistrant(const TCHAR* InModuleName, bool bIsGameModule = std::is_base_of_v<FDefaultGameModuleImpl, ModuleClass>)
	{
		FModuleManager::Get().RegisterStaticallyLinkedModule(FName(InModuleName),
			[]() -> IModuleInterface* { return new ModuleClass(); }, bIsGameModule);
	}
};

// Records the primary game's name and its build target's name when constructed.
class FPrimaryGameModuleRegistrant
{
public:
	FPrimaryGameModuleRegistrant(const TCHAR* GameName, const TCHAR* TargetName)
	{
		FModuleManager::Get().SetPrimaryGameName(FString(GameName));
		FModuleManager::Get().SetBuildTargetName(FString(TargetName));
	}
};

// The build target's name: the build defines UE_TARGET_NAME for the game's sources; a game
// module compiled without it names its target after the game.
#define QW_STRINGIFY_INNER(Token) #Token
#define QW_STRINGIFY(Token) QW_STRINGIFY_INNER(Token)
#ifdef UE_TARGET_NAME
#define QW_BUILD_TARGET_NAME(GameName) TEXT(QW_STRINGIFY(UE_TARGET_NAME))
#else
#define QW_BUILD_TARGET_NAME(GameName) TEXT(GameName)
#endif

// One per module: a static registrant named ModuleRegistrant<ModuleName>, and an
// extern "C" function of the module's name, so that two modules of one name
// fail to link.
#define QW_IMPLEMENT_MODULE_AS(ModuleImplClass, ModuleName, bIsGameModule) \
	static FStaticallyLinkedModuleRegistrant<ModuleImplClass> ModuleRegistrant##ModuleName(TEXT(#ModuleName), bIsGameModule); \
	extern "C" void IMPLEMENT_MODULE_##ModuleName(); \
	extern "C" void IMPLEMENT_MODULE_##ModuleName() {}

#define IMPLEMENT_MODULE(ModuleImplClass, ModuleName) \
	QW_IMPLEMENT_MODULE_AS(ModuleImplClass, ModuleName, (std::is_base_of_v<FDefaultGameModuleImpl, ModuleImplClass>))

#define IMPLEMENT_GAME_MODULE(ModuleImplClass, ModuleName) QW_IMPLEMENT_MODULE_AS(ModuleImplClass, ModuleName, true)

#define IMPLEMENT_PRIMARY_GAME_MODULE(ModuleImplClass, ModuleName, GameName) \
	IMPLEMENT_GAME_MODULE(ModuleImplClass, ModuleName) \
	static FPrimaryGameModuleRegistrant PrimaryGameRegistrant##ModuleName(TEXT(GameName), QW_BUILD_TARGET_NAME(GameName));
