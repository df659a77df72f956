/*
 * Computes the splat effect's curves from elapsed time and shape parameters alone, keeping no
 * state between calls.
 */
#include "SplatterAnimationLibrary.h"

float USplatterAnimationLibrary::SplatSizeOverTime(float t, float a, float b)
{
	const float p = 1.0f + b;
	const float q = b + 2.0f;
	// With a = 2 and b = 1, t = 1 gives min(1, 2) = 1 and t = 2 gives min(2, 1) = 1.
	const float rise = (t * p) / a;
	const float fall = -(t * p - q * a) / a;
	return fall < rise ? fall : rise;
}

float USplatterAnimationLibrary::SplatOpacityOverTime(float t, float a)
{
	const float r = t / a;
	return 0.25f > r ? 0.25f : r;
}

float USplatterAnimationLibrary::FadeOpacityOverTime(float t, float a)
{
	const float r = t / a;
	const double rd = static_cast<double>(r);
	return static_cast<float>(1.0 - rd * rd);
}

FColor USplatterAnimationLibrary::HexToColor(FString HexString)
{
	return FColor::FromHex(HexString);
}
