/*
 * Turns save-game objects into checksummed byte arrays and back, and keeps those arrays in one
 * file per slot. Saving to a slot serializes in memory first, writes a temporary file and then
 * moves it over the real one. Loading runs the other way and creates an object only after the
 * header, length, checksum and class have been accepted. The slot functions share one path rule,
 * so they agree on where a save lives.
 */
#include "Kismet/GameplayStatics.h"

#include "Engine/Engine.h"
#include "Engine/World.h"
#include "HAL/FileManager.h"
#include "HAL/PlatformProperties.h"
#include "Misc/FileHelper.h"
#include "Misc/Paths.h"
#include "UObject/Class.h"
#include "UObject/Package.h"
#include "UObject/PinValue.h"

#include <zlib.h>

#include <algorithm>
#include <cstring>

DEFINE_LOG_CATEGORY_STATIC(LogSaveGame, Warning, All);

namespace
{
	// The save file:
	//   offset 0   4 bytes  magic "QWSG"
	//   offset 4   u32      format version
	//   offset 8   u32      N, the length of the payload
	//   offset 12  N bytes  payload: the class path (u32 length + UTF-8), then the property block
	//                       (see QWReflection::SavePropertyBlock)
	//   offset 12+N u32     CRC-32 of the 12 + N bytes before it
	// All integers little-endian.
	constexpr uint8 Magic[4] = {'Q', 'W', 'S', 'G'};
	constexpr uint32 FormatVersion = 1;
	constexpr int64 HeaderSize = 12;
	constexpr int64 TrailerSize = 4;

	TFunction<bool()>& BeforeRenameHook()
	{
		// Built on first use, so it exists whenever a test sets it, whatever the order of static
		// initialization.
		static TFunction<bool()> Hook;
		return Hook;
	}

	uint32 Crc32(const uint8* Data, int64 Size)
	{
		uLong Crc = crc32(0L, Z_NULL, 0);
		// zlib takes the length as a uInt, so larger buffers go in pieces of at most 1 << 30
		// bytes, with the running value carried over. An empty buffer gives 0.
		while (Size > 0)
		{
			const uInt Chunk = static_cast<uInt>(std::min<int64>(Size, 1 << 30));
			Crc = crc32(Crc, Data, Chunk);
			Data += Chunk;
			Size -= Chunk;
		}
		return static_cast<uint32>(Crc);
	}

	uint32 ReadU32At(const uint8* P)
	{
		// Built byte by byte, which needs no alignment and does not depend on the host's byte
		// order: 01 02 00 00 gives 513.
		return static_cast<uint32>(P[0]) | (static_cast<uint32>(P[1]) << 8) | (static_cast<uint32>(P[2]) << 16) | (static_cast<uint32>(P[3]) << 24);
	}

	void Reject(const TCHAR* Why)
	{
		UE_LOG(LogSaveGame, Log, TEXT("Save data rejected: %s"), Why);
	}
}

void SetSaveGameBeforeRenameHookForTest(TFunction<bool()> Hook)
{
	BeforeRenameHook() = std::move(Hook);
}

USaveGame* UGameplayStatics::CreateSaveGameObject(TSubclassOf<USaveGame> SaveGameClass)
{
	UClass* Class = SaveGameClass.Get();
	if (!Class || Class->HasAnyClassFlags(CLASS_Abstract))
	{
		return nullptr;
	}
	return NewObject<USaveGame>(GetTransientPackage(), Class);
}

bool UGameplayStatics::SaveGameToMemory(USaveGame* SaveGameObject, TArray<uint8>& OutSaveData)
{
	// Cleared before the validity check, so a failed save leaves the caller with an empty array
	// and not old data.
	OutSaveData.Reset();
	if (!IsValid(SaveGameObject))
	{
		return false;
	}
	// The payload gets its own buffer because its length has to be written ahead of it.
	TArray<uint8> Payload;
	QWReflection::FValueWriter PayloadWriter(Payload);
	PayloadWriter.WriteString(SaveGameObject->GetClass()->GetPathName());
	QWReflection::SavePropertyBlock(PayloadWriter, SaveGameObject->GetClass(), SaveGameObject);

	QWReflection::FValueWriter Writer(OutSaveData);
	Writer.WriteBytes(Magic, 4);
	Writer.WriteU32(FormatVersion);
	Writer.WriteU32(static_cast<uint32>(Payload.Num()));
	Writer.WriteBytes(Payload.GetData(), Payload.Num());
	// The checksum is computed before its own four bytes are appended, so it covers exactly the
	// header and the payload.
	Writer.WriteU32(Crc32(OutSaveData.GetData(), OutSaveData.Num()));
	return true;
}

USaveGame* UGameplayStatics::LoadGameFromMemory(const TArray<uint8>& InSaveData)
{
	const int64 Size = InSaveData.Num();
	const uint8* Data = InSaveData.GetData();
	// The size test comes first, so the fixed header and trailer reads below stay within the
	// array.
	if (Size < HeaderSize + TrailerSize || std::memcmp(Data, Magic, 4) != 0)
	{
		Reject(TEXT("not a save file"));
		return nullptr;
	}
	if (ReadU32At(Data + 4) != FormatVersion)
	{
		Reject(TEXT("unknown format version"));
		return nullptr;
	}
	const int64 PayloadSize = ReadU32At(Data + 8);
	// The match must be exact: a 20-byte file has to declare 4 payload bytes. Both truncated files
	// and files with trailing data fail here.
	if (PayloadSize != Size - HeaderSize - TrailerSize)
	{
		Reject(TEXT("length does not match"));
		return nullptr;
	}
	if (ReadU32At(Data + Size - TrailerSize) != Crc32(Data, Size - TrailerSize))
	{
		Reject(TEXT("checksum does not match"));
		return nullptr;
	}
	QWReflection::FValueReader Reader(Data + HeaderSize, PayloadSize);
	FString ClassPath;
	if (!Reader.ReadString(ClassPath))
	{
		Reject(TEXT("no class"));
		return nullptr;
	}
	// The path comes from the file, so it is limited to /Script/ classes and must name a concrete
	// USaveGame subclass before anything is created.
	UClass* Class = ClassPath.StartsWith(TEXT("/Script/"), ESearchCase::CaseSensitive) ? FReflectionRegistry::FindClass(ClassPath) : nullptr;
	if (!Class || !Class->IsChildOf(USaveGame::StaticClass()) || Class->HasAnyClassFlags(CLASS_Abstract))
	{
		Reject(TEXT("unknown class or not a save game"));
		return nullptr;
	}
	USaveGame* Object = CreateSaveGameObject(Class);
	if (!Object)
	{
		return nullptr;
	}
	// Bytes left over after the property block count as damage too.
	if (!QWReflection::LoadPropertyBlock(Reader, Class, Object) || Reader.Remaining() != 0)
	{
		Reject(TEXT("damaged properties"));
		// Properties may be partly filled in by now, so the object is discarded and not returned.
		Object->ConditionalBeginDestroy();
		return nullptr;
	}
	return Object;
}

FString UGameplayStatics::GetSaveGamePath(const FString& SlotName)
{
	return FPaths::ProjectSavedDir() + TEXT("SaveGames/") + SlotName + TEXT(".sav");
}

bool UGameplayStatics::SaveGameToSlot(USaveGame* SaveGameObject, const FString& SlotName, const int32 UserIndex)
{
	(void)UserIndex;
	TArray<uint8> Bytes;
	if (!SaveGameToMemory(SaveGameObject, Bytes))
	{
		return false;
	}
	const FString Path = GetSaveGamePath(SlotName);
	// The bytes go to a neighbouring file first, so a failed write does not touch the existing
	// save.
	const FString Temporary = Path + TEXT(".tmp");
	IFileManager& FileManager = IFileManager::Get();
	FileManager.MakeDirectory(*FPaths::GetPath(Path), true);
	if (!FFileHelper::SaveArrayToFile(Bytes, *Temporary))
	{
		UE_LOG(LogSaveGame, Warning, TEXT("Could not write %s"), *Temporary);
		return false;
	}
	// A hook that returns false stops the save here, leaving the temporary file on disk and the
	// previous save in place.
	if (BeforeRenameHook() && !BeforeRenameHook()())
	{
		return false;
	}
	if (!FileManager.Move(*Path, *Temporary, true))
	{
		UE_LOG(LogSaveGame, Warning, TEXT("Could not move %s to %s"), *Temporary, *Path);
		FileManager.Delete(*Temporary);
		return false;
	}
	return true;
}

USaveGame* UGameplayStatics::LoadGameFromSlot(const FString& SlotName, const int32 UserIndex)
{
	(void)UserIndex;
	TArray<uint8> Bytes;
	if (!FFileHelper::LoadFileToArray(Bytes, *GetSaveGamePath(SlotName)))
	{
		return nullptr;
	}
	return LoadGameFromMemory(Bytes);
}

bool UGameplayStatics::DoesSaveGameExist(const FString& SlotName, const int32 UserIndex)
{
	(void)UserIndex;
	return IFileManager::Get().FileExists(*GetSaveGamePath(SlotName));
}

bool UGameplayStatics::DeleteGameInSlot(const FString& SlotName, const int32 UserIndex)
{
	(void)UserIndex;
	const FString Path = GetSaveGamePath(SlotName);
	// Also clears a temporary file left by an interrupted save; only the removal of the real file
	// decides the result.
	IFileManager::Get().Delete(*(Path + TEXT(".tmp")));
	return IFileManager::Get().Delete(*Path, true);
}

FString UGameplayStatics::GetPlatformName()
{
	return FString(FPlatformProperties::IniPlatformName());
}

double UGameplayStatics::GetTimeSeconds(const UObject* WorldContextObject)
{
	// Without an engine the context object is asked directly and nothing is logged. No world gives
	// 0.0.
	UWorld* World = GEngine ? GEngine->GetWorldFromContextObject(WorldContextObject, EGetWorldErrorMode::LogAndReturnNull)
		: (WorldContextObject ? WorldContextObject->GetWorld() : nullptr);
	return World ? World->GetTimeSeconds() : 0.0;
}
