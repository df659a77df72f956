// Links every reflected library of the build and compares each of their packages in the reflection
// registry with the types that the header tool read from the package's headers (its Package.types
// lists). A type that is declared but not registered means that its registrar was not linked (or
// not written); a registered type that is not declared means that it went to the wrong package.
// Exits with 0 when every package matches, 1 otherwise, naming each difference.

#include "CoreMinimal.h"
#include "UObject/Class.h"

#include <cstdio>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#ifndef QW_REFLECTION_MANIFEST_LIST
#error "QW_REFLECTION_MANIFEST_LIST names the file that lists the packages' type lists"
#endif

namespace
{
	struct FDeclaredPackage
	{
		std::string Name;
		std::set<std::string> Types; // "<kind> <name>"
	};

	std::vector<std::string> ReadLines(const std::string& Path, bool& bOk)
	{
		std::vector<std::string> Lines;
		std::ifstream In(Path);
		bOk = static_cast<bool>(In);
		for (std::string Line; std::getline(In, Line);)
		{
			if (!Line.empty()) Lines.push_back(Line);
		}
		return Lines;
	}

	template <typename T>
	void AddAll(std::set<std::string>& Out, const char* Kind, const TArray<T*>& Types)
	{
		for (const T* Type : Types) Out.insert(std::string(Kind) + " " + ToUtf8(Type->GetName()));
	}

	std::set<std::string> Registered(const FScriptPackage& Package)
	{
		std::set<std::string> Out;
		AddAll(Out, "class", Package.GetClasses());
		AddAll(Out, "struct", Package.GetStructs());
		AddAll(Out, "enum", Package.GetEnums());
		AddAll(Out, "delegate", Package.GetDelegateSignatures());
		return Out;
	}
}

int main()
{
	bool bOk = false;
	const std::vector<std::string> Manifests = ReadLines(QW_REFLECTION_MANIFEST_LIST, bOk);
	if (!bOk || Manifests.empty())
	{
		std::fprintf(stderr, "cannot read the list of packages %s\n", QW_REFLECTION_MANIFEST_LIST);
		return 1;
	}

	int Failures = 0;
	for (const std::string& Path : Manifests)
	{
		FDeclaredPackage Declared;
		const std::vector<std::string> Lines = ReadLines(Path, bOk);
		if (!bOk || Lines.empty() || Lines[0].rfind("package ", 0) != 0)
		{
			std::fprintf(stderr, "%s: not a list of declared types\n", Path.c_str());
			++Failures;
			continue;
		}
		Declared.Name = Lines[0].substr(8);
		Declared.Types.insert(Lines.begin() + 1, Lines.end());

		const FScriptPackage* Package = FReflectionRegistry::FindPackage(FString(Declared.Name.c_str()));
		const std::set<std::string> Found = Package ? Registered(*Package) : std::set<std::string>();
		int Differences = 0;
		for (const std::string& Type : Declared.Types)
		{
			if (!Found.count(Type))
			{
				std::fprintf(stderr, "%s: %s is declared but not in the registry (its registrar is not linked)\n", Declared.Name.c_str(), Type.c_str());
				++Differences;
			}
		}
		for (const std::string& Type : Found)
		{
			if (!Declared.Types.count(Type))
			{
				std::fprintf(stderr, "%s: %s is in the registry but no header of the package declares it\n", Declared.Name.c_str(), Type.c_str());
				++Differences;
			}
		}
		if (Differences == 0)
		{
			std::printf("%s: all %zu declared types registered\n", Declared.Name.c_str(), Declared.Types.size());
		}
		Failures += Differences;
	}
	if (Failures != 0)
	{
		std::fprintf(stderr, "reflection registry check FAILED: %d difference(s)\n", Failures);
		return 1;
	}
	return 0;
}
