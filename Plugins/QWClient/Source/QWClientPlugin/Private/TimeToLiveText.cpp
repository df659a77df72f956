#include "TimeToLiveText.h"

#include "Containers/StringConv.h"

#include <cstdlib>

int64 QWTimeToLive::FromText(const FString& text)
{
	if (text.IsEmpty())
	{
		return 0;
	}
	// strtoll in the C locale: the white space, sign, digit and range rules above.
	const FTCHARToUTF8 utf8(text);
	return static_cast<int64>(std::strtoll(utf8.Get(), nullptr, 10));
}
