/*
 * Builds names from constants or strings; NAME_None, unlisted constants, empty text and "None"
 * leave Text unset.
 */
#include "UObject/NameTypes.h"

FName::FName(EName In)
{
	switch (In)
	{
	case NAME_Zlib: Text = TEXT("Zlib"); break;
	case NAME_Gzip: Text = TEXT("Gzip"); break;
	case NAME_LZ4: Text = TEXT("LZ4"); break;
	case NAME_Oodle: Text = TEXT("Oodle"); break;
	case NAME_None:
	default: break;
	}
}

FName::FName(const FString& In)
{
	if (!In.IsEmpty() && !(In == TEXT("None"))) Text = In;
}
