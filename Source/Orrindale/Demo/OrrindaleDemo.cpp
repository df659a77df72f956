// The headless Orrindale demo: drives engine frames and reports what it does.
#include "CoreMinimal.h"
#include "Misc/EngineLoop.h"

DEFINE_LOG_CATEGORY_STATIC(LogOrrindaleDemo, Log, All);

int main(int, char**)
{
	UE_LOG(LogOrrindaleDemo, Display, TEXT("Orrindale demo starting"));
	int32 Frames = 0;
	FEngineLoop::RegisterTickFunction([&Frames](double) { ++Frames; });
	for (int32 I = 0; I < 3; ++I)
	{
		FEngineLoop::Tick();
	}
	UE_LOG(LogOrrindaleDemo, Display, TEXT("Ran %d engine frames"), Frames);
	return Frames == 3 ? 0 : 1;
}
