#pragma once

// Save-game records for the tests and the save-game fuzzer: one shaped like the client's stored
// ids, one with a property of every kind the save format carries, and classes that are not
// save games.

#include "CoreMinimal.h"
#include "GameFramework/Actor.h"
#include "GameFramework/SaveGame.h"
#include "Misc/DateTime.h"
#include "SaveGameFixture.generated.h"

UCLASS()
class USaveFixtureIds : public USaveGame
{
	GENERATED_BODY()

public:
	UPROPERTY(VisibleAnywhere, Category = Basic)
	FString ProfileId;

	UPROPERTY(VisibleAnywhere, Category = Basic)
	FString AnonymousId;

	UPROPERTY(VisibleAnywhere, Category = Basic)
	FString AuthenticationType;

	UPROPERTY(VisibleAnywhere, Category = Basic)
	FString SaveSlotName = TEXT("QuarrowSave");

	UPROPERTY(VisibleAnywhere, Category = Basic)
	uint32 UserIndex = 0;
};

UENUM(BlueprintType)
enum class ESaveFixtureKind : uint8
{
	First,
	Second,
	Third
};

USTRUCT(BlueprintType)
struct FSaveFixturePoint
{
	GENERATED_BODY()

	UPROPERTY()
	int32 X = 0;

	UPROPERTY()
	FString Label;

	UPROPERTY()
	TArray<int32> Path;
};

UCLASS()
class USaveFixtureEverything : public USaveGame
{
	GENERATED_BODY()

public:
	UPROPERTY()
	bool bFlag = false;

	UPROPERTY()
	uint8 Byte = 0;

	UPROPERTY()
	int32 Count = 0;

	UPROPERTY()
	int64 Big = 0;

	UPROPERTY()
	float Ratio = 0.f;

	UPROPERTY()
	double Precise = 0.0;

	UPROPERTY()
	FString Text;

	UPROPERTY()
	FName Label;

	UPROPERTY()
	ESaveFixtureKind Kind = ESaveFixtureKind::First;

	UPROPERTY()
	FDateTime When;

	UPROPERTY()
	TArray<FString> Names;

	UPROPERTY()
	TMap<FString, int32> Scores;

	UPROPERTY()
	TSet<int32> Seen;

	UPROPERTY()
	FSaveFixturePoint Point;

	UPROPERTY()
	TArray<FSaveFixturePoint> Points;

	UPROPERTY(Transient)
	int32 NotSaved = 0;

	UPROPERTY()
	UObject* Reference = nullptr;
};

// Same C++ shape as USaveFixtureIds, another class.
UCLASS()
class USaveFixtureOther : public USaveGame
{
	GENERATED_BODY()

public:
	UPROPERTY()
	FString ProfileId;
};

// Not a save game.
UCLASS()
class ASaveFixtureActor : public AActor
{
	GENERATED_BODY()

public:
	UPROPERTY()
	FString ProfileId;

	virtual void BeginPlay() override { ++BeginPlayCalls; }
	virtual void EndPlay(const EEndPlayReason::Type Reason) override { ++EndPlayCalls; (void)Reason; }

	int32 BeginPlayCalls = 0;
	int32 EndPlayCalls = 0;

	UFUNCTION()
	void OnTimer() { ++TimerCalls; }

	int32 TimerCalls = 0;
};
