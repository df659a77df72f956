#pragma once

#include "GenericPlatform/GenericPlatformFile.h"

// Hands out the platform file layer.
class FPlatformFileManager
{
public:
	static FPlatformFileManager& Get();
	IPlatformFile& GetPlatformFile();
};
