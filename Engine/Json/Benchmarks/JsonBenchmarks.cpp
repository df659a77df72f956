// Parse and condensed write of three documents, ours side by side with
// nlohmann::ordered_json (the reference keeps member order, as ours does).
//
// Our reader takes the document as an FString (UTF-16, what the plug-in holds)
// and our writer produces an FString; the reference reads and writes UTF-8
// std::string. Throughput is counted in UTF-8 bytes of the document for both,
// so the ratio ours/reference is the inverse ratio of the times. The "+utf8"
// rows add the conversion between UTF-8 and FString on our side, for
// information.

#include "CoreMinimal.h"
#include "Dom/JsonObject.h"
#include "Serialization/JsonSerializer.h"

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace
{
	using FCondensedFactory = TJsonWriterFactory<TCHAR, TCondensedJsonPrintPolicy<TCHAR>>;

	// Deterministic pseudo-random numbers (64-bit LCG).
	class FRandom
	{
	public:
		explicit FRandom(uint64 Seed) : State(Seed) {}
		uint64 Next()
		{
			State = State * 6364136223846793005ull + 1442695040888963407ull;
			return State >> 33;
		}
		int32 Range(int32 Min, int32 Max) { return Min + static_cast<int32>(Next() % static_cast<uint64>(Max - Min + 1)); }
		double Unit() { return static_cast<double>(Next() % 1000000) / 1000000.0; }
		bool Chance(int32 Percent) { return Range(0, 99) < Percent; }

	private:
		uint64 State;
	};

	FString HexId(FRandom& Random)
	{
		static const char* const Digits = "0123456789abcdef";
		std::string Text;
		for (int32 I = 0; I < 32; ++I)
		{
			if (I == 8 || I == 12 || I == 16 || I == 20) Text.push_back('-');
			Text.push_back(Digits[Random.Next() % 16]);
		}
		return FString(Text);
	}

	FString Words(FRandom& Random, int32 Count)
	{
		static const char* const Vocabulary[] = {
			"quest", "Schwert", "dragon", "ember", "völlig", "tower", "rune", "path", "\"quoted\"", "line\nbreak",
			"tab\there", "gold", "shield", "ñandú", "🐉", "night", "crown", "keep", "slash/es", "back\\slash"};
		std::string Text;
		for (int32 I = 0; I < Count; ++I)
		{
			if (I > 0) Text.push_back(' ');
			Text += Vocabulary[Random.Next() % UE_ARRAY_COUNT(Vocabulary)];
		}
		return FString(Text);
	}

	TSharedPtr<FJsonObject> MakeLoginReply(FRandom& Random)
	{
		TSharedPtr<FJsonObject> Data = MakeShared<FJsonObject>();
		Data->SetNumberField(TEXT("vcPurchased"), 0);
		Data->SetNumberField(TEXT("experiencePoints"), Random.Range(0, 50000));
		Data->SetBoolField(TEXT("xpCapped"), false);
		Data->SetStringField(TEXT("playerName"), TEXT("Ana M\u00fcller"));
		Data->SetNumberField(TEXT("vcClaimed"), 0);
		Data->SetNumberField(TEXT("loginCount"), Random.Range(1, 400));
		Data->SetNumberField(TEXT("server_time"), 1700000000123.0 + Random.Range(0, 100000));
		Data->SetNumberField(TEXT("experienceLevel"), Random.Range(0, 60));
		TSharedPtr<FJsonObject> Credits = MakeShared<FJsonObject>();
		Credits->SetNumberField(TEXT("purchased"), 0);
		Credits->SetNumberField(TEXT("balance"), 1500);
		Credits->SetNumberField(TEXT("consumed"), 0);
		Credits->SetNumberField(TEXT("awarded"), 1500);
		TSharedPtr<FJsonObject> Currency = MakeShared<FJsonObject>();
		Currency->SetObjectField(TEXT("credits"), Credits);
		Data->SetObjectField(TEXT("currency"), Currency);
		Data->SetObjectField(TEXT("statistics"), MakeShared<FJsonObject>());
		Data->SetNumberField(TEXT("abTestingId"), Random.Range(0, 99));
		Data->SetStringField(TEXT("id"), HexId(Random));
		Data->SetNumberField(TEXT("createdAt"), 1650000000000.0 + Random.Range(0, 1000000));
		Data->SetStringField(TEXT("profileId"), HexId(Random));
		Data->SetStringField(TEXT("newUser"), TEXT("false"));
		Data->SetStringField(TEXT("sessionId"), HexId(Random));
		Data->SetNumberField(TEXT("playerSessionExpiry"), 1200);
		Data->SetNumberField(TEXT("maxBundleMsgs"), 10);
		Data->SetNumberField(TEXT("compressIfLarger"), 51200);
		Data->SetNumberField(TEXT("maxKillCount"), 11);
		Data->SetBoolField(TEXT("isTester"), false);
		Data->SetNumberField(TEXT("timeZoneOffset"), -5.5);
		Data->SetStringField(TEXT("countryCode"), TEXT("DE"));
		Data->SetStringField(TEXT("languageCode"), TEXT("de"));
		Data->SetObjectField(TEXT("emailAddress"), nullptr);
		Data->SetStringField(TEXT("pictureUrl"), TEXT("https://cdn.example.invalid/avatars/4711/large.png"));
		TSharedPtr<FJsonObject> Summary = MakeShared<FJsonObject>();
		Summary->SetNumberField(TEXT("level"), 3);
		Summary->SetStringField(TEXT("title"), TEXT("Knight \"of\" Nine"));
		Summary->SetNumberField(TEXT("ratio"), 0.7321);
		Data->SetObjectField(TEXT("summaryFriendData"), Summary);
		TArray<TSharedPtr<FJsonValue>> Tags;
		for (int32 I = 0; I < 6; ++I) Tags.Add(MakeShared<FJsonValueString>(Words(Random, 1)));
		Data->SetStringField(TEXT("universalId"), TEXT("ana.mueller@example.invalid"));
		Data->SetArrayField(TEXT("tags"), Tags);

		TSharedPtr<FJsonObject> Entry = MakeShared<FJsonObject>();
		Entry->SetNumberField(TEXT("status"), 200);
		Entry->SetObjectField(TEXT("data"), Data);
		TSharedPtr<FJsonObject> Packet = MakeShared<FJsonObject>();
		Packet->SetNumberField(TEXT("packetId"), 1);
		Packet->SetArrayField(TEXT("responses"), TArray<TSharedPtr<FJsonValue>>{MakeShared<FJsonValueObject>(Entry)});
		return Packet;
	}

	TSharedPtr<FJsonObject> MakeItem(FRandom& Random, int32 Index)
	{
		TSharedPtr<FJsonObject> Item = MakeShared<FJsonObject>();
		Item->SetStringField(TEXT("itemId"), HexId(Random));
		Item->SetNumberField(TEXT("index"), Index);
		Item->SetStringField(TEXT("name"), Words(Random, Random.Range(1, 4)));
		Item->SetNumberField(TEXT("quantity"), Random.Range(0, 999));
		Item->SetNumberField(TEXT("weight"), Random.Unit() * 100.0);
		Item->SetBoolField(TEXT("tradable"), Random.Chance(50));
		Item->SetNumberField(TEXT("updatedAt"), 1700000000000.0 + Random.Range(0, 99999999));
		TArray<TSharedPtr<FJsonValue>> Stats;
		for (int32 I = 0, N = Random.Range(2, 6); I < N; ++I) Stats.Add(MakeShared<FJsonValueNumber>(Random.Range(-500, 5000)));
		Item->SetArrayField(TEXT("stats"), Stats);
		if (Random.Chance(30)) Item->SetObjectField(TEXT("owner"), nullptr);
		return Item;
	}

	TSharedPtr<FJsonObject> MakeCallPacket(FRandom& Random)
	{
		TArray<TSharedPtr<FJsonValue>> Messages;
		for (int32 Call = 0; Call < 10; ++Call)
		{
			TSharedPtr<FJsonObject> Data = MakeShared<FJsonObject>();
			Data->SetStringField(TEXT("entityType"), TEXT("inventory"));
			Data->SetNumberField(TEXT("version"), Random.Range(-1, 40));
			TArray<TSharedPtr<FJsonValue>> Items;
			for (int32 I = 0; I < 24; ++I) Items.Add(MakeShared<FJsonValueObject>(MakeItem(Random, I)));
			Data->SetArrayField(TEXT("items"), Items);
			TSharedPtr<FJsonObject> Acl = MakeShared<FJsonObject>();
			Acl->SetNumberField(TEXT("other"), 1);
			Data->SetObjectField(TEXT("acl"), Acl);
			TSharedPtr<FJsonObject> Message = MakeShared<FJsonObject>();
			Message->SetStringField(TEXT("service"), TEXT("entity"));
			Message->SetStringField(TEXT("operation"), TEXT("UPDATE"));
			Message->SetObjectField(TEXT("data"), Data);
			Messages.Add(MakeShared<FJsonValueObject>(Message));
		}
		TSharedPtr<FJsonObject> Packet = MakeShared<FJsonObject>();
		Packet->SetNumberField(TEXT("packetId"), 4711);
		Packet->SetStringField(TEXT("sessionId"), HexId(Random));
		Packet->SetStringField(TEXT("gameId"), TEXT("10001"));
		Packet->SetArrayField(TEXT("messages"), Messages);
		return Packet;
	}

	TSharedPtr<FJsonObject> MakeLargeDocument(FRandom& Random)
	{
		TArray<TSharedPtr<FJsonValue>> Entries;
		for (int32 I = 0; I < 2200; ++I)
		{
			TSharedPtr<FJsonObject> Entry = MakeShared<FJsonObject>();
			Entry->SetStringField(TEXT("playerId"), HexId(Random));
			Entry->SetStringField(TEXT("name"), Words(Random, Random.Range(1, 3)));
			Entry->SetNumberField(TEXT("score"), Random.Range(0, 2000000000));
			Entry->SetNumberField(TEXT("rank"), I + 1);
			Entry->SetNumberField(TEXT("createdAt"), 1600000000000.0 + Random.Range(0, 2000000000));
			Entry->SetStringField(TEXT("pictureUrl"), FString::Printf(TEXT("https://cdn.example.invalid/p/%d.png"), Random.Range(1, 99999)));
			TSharedPtr<FJsonObject> Extra = MakeShared<FJsonObject>();
			Extra->SetNumberField(TEXT("level"), Random.Range(1, 80));
			Extra->SetNumberField(TEXT("ratio"), Random.Unit());
			Extra->SetBoolField(TEXT("premium"), Random.Chance(20));
			Extra->SetStringField(TEXT("motto"), Words(Random, Random.Range(0, 5)));
			Entry->SetObjectField(TEXT("data"), Extra);
			Entries.Add(MakeShared<FJsonValueObject>(Entry));
		}
		TSharedPtr<FJsonObject> Data = MakeShared<FJsonObject>();
		Data->SetStringField(TEXT("leaderboardId"), TEXT("weekly_score"));
		Data->SetNumberField(TEXT("timeBeforeReset"), 345600000);
		Data->SetArrayField(TEXT("leaderboard"), Entries);
		TSharedPtr<FJsonObject> Reply = MakeShared<FJsonObject>();
		Reply->SetNumberField(TEXT("status"), 200);
		Reply->SetObjectField(TEXT("data"), Data);
		return Reply;
	}

	struct FDocument
	{
		const char* Name;
		FString Text;          // condensed, as our reader gets it
		std::string Utf8;      // the same document for the reference
		TSharedPtr<FJsonObject> Tree;
		nlohmann::ordered_json ReferenceTree;
	};

	FDocument MakeDocument(const char* Name, const TSharedPtr<FJsonObject>& Tree)
	{
		FDocument Doc;
		Doc.Name = Name;
		FJsonSerializer::Serialize(Tree.ToSharedRef(), FCondensedFactory::Create(&Doc.Text));
		Doc.Utf8 = ToUtf8(Doc.Text);
		TSharedPtr<FJsonObject> Parsed;
		if (!FJsonSerializer::Deserialize(TJsonReaderFactory<>::Create(Doc.Text), Parsed)) std::abort();
		Doc.Tree = Parsed;
		Doc.ReferenceTree = nlohmann::ordered_json::parse(Doc.Utf8);
		return Doc;
	}

	std::vector<FDocument>& Documents()
	{
		static std::vector<FDocument> Docs = [] {
			FRandom Random(20240611);
			std::vector<FDocument> Result;
			Result.push_back(MakeDocument("login_1KB", MakeLoginReply(Random)));
			Result.push_back(MakeDocument("packet_50KB", MakeCallPacket(Random)));
			Result.push_back(MakeDocument("document_600KB", MakeLargeDocument(Random)));
			return Result;
		}();
		return Docs;
	}

	void ParseOurs(benchmark::State& State, const FDocument* Doc)
	{
		for (auto _ : State)
		{
			TSharedPtr<FJsonObject> Object;
			const bool bOk = FJsonSerializer::Deserialize(TJsonReaderFactory<>::Create(Doc->Text), Object);
			benchmark::DoNotOptimize(bOk);
			benchmark::DoNotOptimize(Object.Get());
		}
		State.SetBytesProcessed(static_cast<int64_t>(State.iterations()) * static_cast<int64_t>(Doc->Utf8.size()));
	}

	void ParseOursFromUtf8(benchmark::State& State, const FDocument* Doc)
	{
		for (auto _ : State)
		{
			TSharedPtr<FJsonObject> Object;
			const bool bOk = FJsonSerializer::Deserialize(TJsonReaderFactory<>::Create(FromUtf8(Doc->Utf8.data(), Doc->Utf8.size())), Object);
			benchmark::DoNotOptimize(bOk);
			benchmark::DoNotOptimize(Object.Get());
		}
		State.SetBytesProcessed(static_cast<int64_t>(State.iterations()) * static_cast<int64_t>(Doc->Utf8.size()));
	}

	void ParseReference(benchmark::State& State, const FDocument* Doc)
	{
		for (auto _ : State)
		{
			nlohmann::ordered_json Json = nlohmann::ordered_json::parse(Doc->Utf8);
			benchmark::DoNotOptimize(Json);
		}
		State.SetBytesProcessed(static_cast<int64_t>(State.iterations()) * static_cast<int64_t>(Doc->Utf8.size()));
	}

	void WriteOurs(benchmark::State& State, const FDocument* Doc)
	{
		const TSharedRef<FJsonObject> Tree = Doc->Tree.ToSharedRef();
		for (auto _ : State)
		{
			FString Out;
			const bool bOk = FJsonSerializer::Serialize(Tree, FCondensedFactory::Create(&Out));
			benchmark::DoNotOptimize(bOk);
			benchmark::DoNotOptimize(*Out);
		}
		State.SetBytesProcessed(static_cast<int64_t>(State.iterations()) * static_cast<int64_t>(Doc->Utf8.size()));
	}

	void WriteOursToUtf8(benchmark::State& State, const FDocument* Doc)
	{
		const TSharedRef<FJsonObject> Tree = Doc->Tree.ToSharedRef();
		for (auto _ : State)
		{
			FString Out;
			FJsonSerializer::Serialize(Tree, FCondensedFactory::Create(&Out));
			std::string Utf8 = ToUtf8(Out);
			benchmark::DoNotOptimize(Utf8);
		}
		State.SetBytesProcessed(static_cast<int64_t>(State.iterations()) * static_cast<int64_t>(Doc->Utf8.size()));
	}

	void WriteReference(benchmark::State& State, const FDocument* Doc)
	{
		for (auto _ : State)
		{
			std::string Out = Doc->ReferenceTree.dump();
			benchmark::DoNotOptimize(Out);
		}
		State.SetBytesProcessed(static_cast<int64_t>(State.iterations()) * static_cast<int64_t>(Doc->Utf8.size()));
	}

	// Keeps the adjusted real time of every run for the closing summary.
	class FSummaryReporter : public benchmark::ConsoleReporter
	{
	public:
		void ReportRuns(const std::vector<Run>& Runs) override
		{
			for (const Run& R : Runs)
			{
				if (R.run_type == Run::RT_Iteration && !R.error_occurred) Times[R.benchmark_name()].push_back(R.GetAdjustedRealTime());
			}
			ConsoleReporter::ReportRuns(Runs);
		}

		// The median of the repetitions of one benchmark.
		double Time(const std::string& Name) const
		{
			const auto It = Times.find(Name);
			if (It == Times.end() || It->second.empty()) return 0.0;
			std::vector<double> Sorted = It->second;
			std::sort(Sorted.begin(), Sorted.end());
			return Sorted[Sorted.size() / 2];
		}

	private:
		std::map<std::string, std::vector<double>> Times;
	};
}

int main(int argc, char** argv)
{
	for (const FDocument& Doc : Documents())
	{
		const std::string N = Doc.Name;
		benchmark::RegisterBenchmark(("Parse/" + N + "/ours").c_str(), ParseOurs, &Doc);
		benchmark::RegisterBenchmark(("Parse/" + N + "/nlohmann").c_str(), ParseReference, &Doc);
		benchmark::RegisterBenchmark(("Parse/" + N + "/ours+utf8").c_str(), ParseOursFromUtf8, &Doc);
		benchmark::RegisterBenchmark(("Write/" + N + "/ours").c_str(), WriteOurs, &Doc);
		benchmark::RegisterBenchmark(("Write/" + N + "/nlohmann").c_str(), WriteReference, &Doc);
		benchmark::RegisterBenchmark(("Write/" + N + "/ours+utf8").c_str(), WriteOursToUtf8, &Doc);
	}
	benchmark::Initialize(&argc, argv);
	if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
	FSummaryReporter Reporter;
	benchmark::RunSpecifiedBenchmarks(&Reporter);

	std::printf("\nThroughput ratio ours / nlohmann::ordered_json (>= 1.0: ours is at least as fast)\n");
	std::printf("%-16s %10s %-6s %12s %12s %8s %14s\n", "document", "bytes", "op", "ours", "nlohmann", "ratio", "ratio(+utf8)");
	for (const FDocument& Doc : Documents())
	{
		for (const char* Op : {"Parse", "Write"})
		{
			const std::string Base = std::string(Op) + "/" + Doc.Name + "/";
			const double Ours = Reporter.Time(Base + "ours");
			const double Reference = Reporter.Time(Base + "nlohmann");
			const double OursUtf8 = Reporter.Time(Base + "ours+utf8");
			if (Ours <= 0.0 || Reference <= 0.0) continue;
			std::printf("%-16s %10zu %-6s %10.1fus %10.1fus %8.2f %14.2f\n", Doc.Name, Doc.Utf8.size(), Op, Ours / 1000.0, Reference / 1000.0,
				Reference / Ours, OursUtf8 > 0.0 ? Reference / OursUtf8 : 0.0);
		}
	}
	benchmark::Shutdown();
	return 0;
}
