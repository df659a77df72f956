/*
 * Ranks log levels from severe to chatty by rising number.
 */
#pragma once

#include "CoreTypes.h"

namespace ELogVerbosity
{
	enum Type : uint8
	{
		NoLogging = 0,
		Fatal,
		Error,
		Warning,
		Display,
		Log,
		Verbose,
		VeryVerbose,
		All = VeryVerbose,
		/* Is 8: All repeats 7, and NoLogging counts. */
		NumVerbosity,
		VerbosityMask = 0xf,
	};
}

const TCHAR* ToString(ELogVerbosity::Type Verbosity);
