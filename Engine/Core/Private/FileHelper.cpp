/*
 * Turns text and byte arrays into file contents and back, leaving the disk work to QWFilePrivate.
 * Loading reads the whole file, up to MaxLoadSize, and picks the decoder from a leading byte order
 * mark. Saving encodes the whole text in memory first, then either replaces the file or appends to
 * it according to the write flags. The string array functions add line splitting and joining on
 * top of the single string ones.
 */
#include "Misc/FileHelper.h"
#include "Containers/StringConv.h"
#include "QWFileUtils.h"

#include <cstring>
#include <string>

namespace
{
	bool WriteBytes(const std::string& Path, const void* Data, size_t Size, uint32 WriteFlags)
	{
		// An append grows the file in place; without the flag the old contents stay until the
		// complete new file takes over the name.
		if (WriteFlags & FILEWRITE_Append) return QWFilePrivate::AppendToFile(Path, Data, Size);
		return QWFilePrivate::WriteFileAtomically(Path, Data, Size);
	}

	std::string EncodeText(const FString& String, FFileHelper::EEncodingOptions Encoding)
	{
		std::string Bytes;
		switch (Encoding)
		{
		case FFileHelper::EEncodingOptions::ForceAnsi:
			Bytes.reserve(static_cast<size_t>(String.Len()));
			// Works per UTF-16 unit, so a character stored as a surrogate pair becomes two
			// question marks.
			for (TCHAR C : String) Bytes.push_back(C < 0x80 ? static_cast<char>(C) : '?');
			break;
		case FFileHelper::EEncodingOptions::ForceUnicode:
			Bytes.reserve(static_cast<size_t>(String.Len()) * 2 + 2);
			Bytes.push_back(static_cast<char>(0xFF));
			Bytes.push_back(static_cast<char>(0xFE));
			for (TCHAR C : String)
			{
				// Low byte first, to agree with the FF FE mark above: 0x20AC is written as AC 20.
				Bytes.push_back(static_cast<char>(C & 0xFF));
				Bytes.push_back(static_cast<char>(C >> 8));
			}
			break;
		case FFileHelper::EEncodingOptions::ForceUTF8:
			Bytes = "\xEF\xBB\xBF";
			Bytes += ToUtf8(String);
			break;
		case FFileHelper::EEncodingOptions::AutoDetect:
		case FFileHelper::EEncodingOptions::ForceUTF8WithoutBOM:
		default:
			Bytes = ToUtf8(String);
			break;
		}
		return Bytes;
	}
}

FString FFileHelper::BufferToString(const uint8* Buffer, int64 Size)
{
	// An empty file ends here as an empty string, which LoadFileToString still reports as success.
	if (!Buffer || Size <= 0) return FString();
	if (Size >= 2 && ((Buffer[0] == 0xFF && Buffer[1] == 0xFE) || (Buffer[0] == 0xFE && Buffer[1] == 0xFF)))
	{
		const bool bLittle = Buffer[0] == 0xFF;
		std::u16string Units;
		Units.reserve(static_cast<size_t>(Size / 2));
		// Starts past the two mark bytes and takes whole pairs only: FF FE 41 00 gives the single
		// unit 0x0041.
		for (int64 I = 2; I + 1 < Size; I += 2)
		{
			const uint16 Unit = bLittle ? static_cast<uint16>(Buffer[I] | (Buffer[I + 1] << 8)) : static_cast<uint16>((Buffer[I] << 8) | Buffer[I + 1]);
			Units.push_back(static_cast<char16_t>(Unit));
		}
		// A dangling odd byte cannot be a character.
		if (Size % 2 != 0) Units.push_back(0xFFFD);
		return FString(std::move(Units));
	}
	int64 Start = 0;
	if (Size >= 3 && Buffer[0] == 0xEF && Buffer[1] == 0xBB && Buffer[2] == 0xBF) Start = 3;
	return FromUtf8(reinterpret_cast<const char*>(Buffer + Start), static_cast<size_t>(Size - Start));
}

bool FFileHelper::LoadFileToString(FString& Result, const TCHAR* Filename, EHashOptions VerifyFlags, uint32 ReadFlags)
{
	(void)VerifyFlags;
	(void)ReadFlags;
	std::string Bytes;
	if (!QWFilePrivate::ReadWholeFile(QWFilePrivate::ToNativePath(Filename), Bytes, static_cast<size_t>(MaxLoadSize))) return false;
	// Assigned only after a successful read, so the caller's string is unchanged on failure.
	Result = BufferToString(reinterpret_cast<const uint8*>(Bytes.data()), static_cast<int64>(Bytes.size()));
	return true;
}

bool FFileHelper::LoadFileToArray(TArray<uint8>& Result, const TCHAR* Filename, uint32 Flags)
{
	(void)Flags;
	return QWFilePrivate::ReadWholeFile(QWFilePrivate::ToNativePath(Filename), Result, static_cast<size_t>(MaxLoadSize));
}

bool FFileHelper::LoadFileToStringArray(TArray<FString>& Result, const TCHAR* Filename)
{
	FString Text;
	if (!LoadFileToString(Text, Filename)) return false;
	TArray<FString> Lines;
	int32 Start = 0;
	const int32 Len = Text.Len();
	for (int32 I = 0; I < Len; ++I)
	{
		if (Text[I] != u'\n') continue;
		int32 End = I;
		// Drops the CR of a CRLF ending; the End > Start test keeps it from reaching back into the
		// previous line.
		if (End > Start && Text[End - 1] == u'\r') --End;
		Lines.Add(Text.Mid(Start, End - Start));
		Start = I + 1;
	}
	// Only text after the last newline is left here, so "a\r\nb\n" gives "a" and "b" with no empty
	// third line, while "a\n\n" gives "a" and an empty line.
	if (Start < Len) Lines.Add(Text.Mid(Start));
	Result = std::move(Lines);
	return true;
}

bool FFileHelper::SaveStringToFile(const FString& String, const TCHAR* Filename, EEncodingOptions EncodingOptions, IFileManager* FileManager, uint32 WriteFlags)
{
	(void)FileManager;
	const std::string Bytes = EncodeText(String, EncodingOptions);
	return WriteBytes(QWFilePrivate::ToNativePath(Filename), Bytes.data(), Bytes.size(), WriteFlags);
}

bool FFileHelper::SaveArrayToFile(const TArray<uint8>& Array, const TCHAR* Filename, IFileManager* FileManager, uint32 WriteFlags)
{
	(void)FileManager;
	return WriteBytes(QWFilePrivate::ToNativePath(Filename), Array.GetData(), static_cast<size_t>(Array.Num()), WriteFlags);
}

bool FFileHelper::SaveStringArrayToFile(const TArray<FString>& Lines, const TCHAR* Filename, EEncodingOptions EncodingOptions, IFileManager* FileManager, uint32 WriteFlags)
{
	FString Text;
	for (const FString& Line : Lines)
	{
		// The last line gets a newline too, which LoadFileToStringArray does not turn into an
		// extra line.
		Text += Line;
		Text += TEXT("\n");
	}
	return SaveStringToFile(Text, Filename, EncodingOptions, FileManager, WriteFlags);
}
