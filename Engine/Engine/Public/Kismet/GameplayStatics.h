#pragma once

#include "CoreMinimal.h"
#include "GameFramework/SaveGame.h"
#include "Kismet/BlueprintFunctionLibrary.h"
#include "Templates/SubclassOf.h"
#include "GameplayStatics.generated.h"

// Save slots and a few facts about the running game.
//
// A slot is the file <ProjectSavedDir>/SaveGames/<SlotName>.sav. The file holds a format of
// this engine's own: the magic "QWSG", a format version, the length of what follows, the
// record's class path ("/Script/QWClientPlugin.QuarrowSave") and its reflected properties by
// name and type, then a CRC-32 of all that. A save writes the whole file beside the slot
// ("<slot>.sav.tmp") and renames it over the slot, so a crash leaves the old slot or the new
// one, never a part. A file that is damaged, cut short, of another format or version, or of a
// class that is unknown or not a save game loads as null. User indices are accepted and not
// used (one user per machine).
UCLASS()
class ENGINE_API UGameplayStatics : public UBlueprintFunctionLibrary
{
	GENERATED_BODY()

public:
	// A new record of the class in the transient package; null for no class or an abstract one.
	UFUNCTION(BlueprintCallable, Category = "Game")
	static USaveGame* CreateSaveGameObject(TSubclassOf<USaveGame> SaveGameClass);

	UFUNCTION(BlueprintCallable, Category = "Game")
	static bool SaveGameToSlot(USaveGame* SaveGameObject, const FString& SlotName, const int32 UserIndex);

	UFUNCTION(BlueprintCallable, Category = "Game")
	static USaveGame* LoadGameFromSlot(const FString& SlotName, const int32 UserIndex);

	UFUNCTION(BlueprintCallable, Category = "Game")
	static bool DoesSaveGameExist(const FString& SlotName, const int32 UserIndex);

	UFUNCTION(BlueprintCallable, Category = "Game")
	static bool DeleteGameInSlot(const FString& SlotName, const int32 UserIndex);

	// The same format in memory.
	static bool SaveGameToMemory(USaveGame* SaveGameObject, TArray<uint8>& OutSaveData);
	static USaveGame* LoadGameFromMemory(const TArray<uint8>& InSaveData);

	// The file of a slot.
	static FString GetSaveGamePath(const FString& SlotName);

	// The running platform's name ("Linux", or what a test set).
	UFUNCTION(BlueprintCallable, Category = "Game")
	static FString GetPlatformName();

	// Seconds of world time of the context object's world; 0 without a world.
	UFUNCTION(BlueprintCallable, Category = "Game", meta = (WorldContext = "WorldContextObject"))
	static double GetTimeSeconds(const UObject* WorldContextObject);
};

// Test seam: runs between writing a slot's temporary file and renaming it over the slot. When
// it returns false the save stops there, as a crash would, and reports failure.
ENGINE_API void SetSaveGameBeforeRenameHookForTest(TFunction<bool()> Hook);
