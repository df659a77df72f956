// Parse and condensed write of three documents, ours side by side with two
// references: nlohmann::ordered_json (which keeps member order, as ours does)
// and RapidJSON's DOM (parsing numbers to full precision, as ours does), the
// latter both with its normal parse and with its in-situ parse.
//
// Like for like, every contender starts from and ends in UTF-8 bytes, as the
// client's receive and send paths do: "ours" parses UTF-8 bytes into the
// engine's tree (FJsonObject, whose strings are UTF-16) and writes the tree to
// UTF-8 bytes. Two rows of ours are for information: "ours-text" reads and
// writes an FString (no conversion at all), and "ours-text+utf8" converts the
// whole text between UTF-8 and UTF-16 around that, as the client did before
// it read and wrote bytes. The in-situ parse writes its strings into the text
// it reads, so it gets a copy of the body in a fresh writable buffer, made
// inside the timed loop: any client can do that with a body it owns, and the
// tree needs the buffer for as long as the tree lives.
//
// Contenders take turns: every benchmark runs once per round, the rounds one
// after the other, the contenders of a document in a rotating order, so that a
// drift of the machine's load meets them all alike. A ratio is taken within
// each round, between runs that were next to each other in time; the summary
// gives the median of the rounds' ratios and their spread (the middle half of
// them). Throughput is counted in UTF-8 bytes of the document for all, so a
// ratio is the inverse ratio of the times.
//
// Before timing, every contender's output is checked against the others; a
// failed check, or a benchmark that reports an error, makes the program exit
// with status 1.

#include "CoreMinimal.h"
#include "Dom/JsonObject.h"
#include "Serialization/JsonSerializer.h"

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>
#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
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
		FString Text;          // condensed engine text
		std::string Utf8;      // the same document as UTF-8 bytes
		TArray<uint8> Bytes;   // the same bytes, as the client holds a response body
		TSharedPtr<FJsonObject> Tree;
		nlohmann::ordered_json ReferenceTree;
		rapidjson::Document RapidTree;
	};

	constexpr unsigned RapidParseFlags = rapidjson::kParseFullPrecisionFlag;

	FDocument MakeDocument(const char* Name, const TSharedPtr<FJsonObject>& Tree)
	{
		FDocument Doc;
		Doc.Name = Name;
		FJsonSerializer::Serialize(Tree.ToSharedRef(), FCondensedFactory::Create(&Doc.Text));
		Doc.Utf8 = ToUtf8(Doc.Text);
		Doc.Bytes = TArray<uint8>(reinterpret_cast<const uint8*>(Doc.Utf8.data()), static_cast<int32>(Doc.Utf8.size()));
		TSharedPtr<FJsonObject> Parsed;
		if (!FJsonSerializer::Deserialize(TJsonReaderFactory<>::Create(Doc.Text), Parsed)) std::abort();
		Doc.Tree = Parsed;
		Doc.ReferenceTree = nlohmann::ordered_json::parse(Doc.Utf8);
		Doc.RapidTree.Parse<RapidParseFlags>(Doc.Utf8.data(), Doc.Utf8.size());
		if (Doc.RapidTree.HasParseError()) std::abort();
		return Doc;
	}

	std::vector<FDocument>& Documents()
	{
		static std::vector<FDocument> Docs = [] {
			FRandom Random(20240611);
			std::vector<FDocument> Result;
			Result.reserve(3);
			Result.push_back(MakeDocument("login_1KB", MakeLoginReply(Random)));
			Result.push_back(MakeDocument("packet_50KB", MakeCallPacket(Random)));
			Result.push_back(MakeDocument("document_600KB", MakeLargeDocument(Random)));
			return Result;
		}();
		return Docs;
	}

	// --- The contenders, each from UTF-8 bytes to its tree and back ------------------------------

	TSharedPtr<FJsonObject> ParseBytes(const TArray<uint8>& Bytes)
	{
		TSharedPtr<FJsonObject> Object;
		FJsonSerializer::Deserialize(TJsonReaderFactory<UTF8CHAR>::CreateFromView(Bytes.GetData(), Bytes.Num()), Object);
		return Object;
	}

	TArray<uint8> WriteBytes(const TSharedRef<FJsonObject>& Tree)
	{
		TArray<uint8> Out;
		FJsonSerializer::Serialize(Tree, FCondensedJsonUtf8WriterFactory::Create(&Out));
		return Out;
	}

	std::string RapidWrite(const rapidjson::Document& Tree)
	{
		rapidjson::StringBuffer Buffer;
		rapidjson::Writer<rapidjson::StringBuffer> Writer(Buffer);
		Tree.Accept(Writer);
		return std::string(Buffer.GetString(), Buffer.GetSize());
	}

	void SetBytes(benchmark::State& State, const FDocument* Doc)
	{
		State.SetBytesProcessed(static_cast<int64_t>(State.iterations()) * static_cast<int64_t>(Doc->Utf8.size()));
	}

	void ParseOurs(benchmark::State& State, const FDocument* Doc)
	{
		for (auto _ : State)
		{
			TSharedPtr<FJsonObject> Object = ParseBytes(Doc->Bytes);
			benchmark::DoNotOptimize(Object.Get());
		}
		SetBytes(State, Doc);
	}

	void ParseOursText(benchmark::State& State, const FDocument* Doc)
	{
		for (auto _ : State)
		{
			TSharedPtr<FJsonObject> Object;
			const bool bOk = FJsonSerializer::Deserialize(TJsonReaderFactory<>::Create(Doc->Text), Object);
			benchmark::DoNotOptimize(bOk);
			benchmark::DoNotOptimize(Object.Get());
		}
		SetBytes(State, Doc);
	}

	void ParseOursTextUtf8(benchmark::State& State, const FDocument* Doc)
	{
		for (auto _ : State)
		{
			TSharedPtr<FJsonObject> Object;
			const bool bOk = FJsonSerializer::Deserialize(TJsonReaderFactory<>::Create(FromUtf8(Doc->Utf8.data(), Doc->Utf8.size())), Object);
			benchmark::DoNotOptimize(bOk);
			benchmark::DoNotOptimize(Object.Get());
		}
		SetBytes(State, Doc);
	}

	void ParseNlohmann(benchmark::State& State, const FDocument* Doc)
	{
		for (auto _ : State)
		{
			nlohmann::ordered_json Json = nlohmann::ordered_json::parse(Doc->Utf8);
			benchmark::DoNotOptimize(Json);
		}
		SetBytes(State, Doc);
	}

	void ParseRapid(benchmark::State& State, const FDocument* Doc)
	{
		for (auto _ : State)
		{
			rapidjson::Document Json;
			Json.Parse<RapidParseFlags>(Doc->Utf8.data(), Doc->Utf8.size());
			benchmark::DoNotOptimize(Json.HasParseError());
			benchmark::DoNotOptimize(&Json);
		}
		SetBytes(State, Doc);
	}

	// What the in-situ parse needs: the body copied into a writable, terminated buffer that lives
	// as long as the tree.
	struct FRapidInsitu
	{
		std::unique_ptr<char[]> Buffer;
		rapidjson::Document Tree;
	};

	void RapidParseInsitu(FRapidInsitu& Out, const std::string& Utf8)
	{
		Out.Buffer.reset(new char[Utf8.size() + 1]);
		std::memcpy(Out.Buffer.get(), Utf8.data(), Utf8.size());
		Out.Buffer[Utf8.size()] = '\0';
		Out.Tree.ParseInsitu<RapidParseFlags>(Out.Buffer.get());
	}

	void ParseRapidInsitu(benchmark::State& State, const FDocument* Doc)
	{
		for (auto _ : State)
		{
			FRapidInsitu Json;
			RapidParseInsitu(Json, Doc->Utf8);
			benchmark::DoNotOptimize(Json.Tree.HasParseError());
			benchmark::DoNotOptimize(&Json.Tree);
		}
		SetBytes(State, Doc);
	}

	void WriteOurs(benchmark::State& State, const FDocument* Doc)
	{
		const TSharedRef<FJsonObject> Tree = Doc->Tree.ToSharedRef();
		for (auto _ : State)
		{
			TArray<uint8> Out = WriteBytes(Tree);
			benchmark::DoNotOptimize(Out.GetData());
		}
		SetBytes(State, Doc);
	}

	void WriteOursText(benchmark::State& State, const FDocument* Doc)
	{
		const TSharedRef<FJsonObject> Tree = Doc->Tree.ToSharedRef();
		for (auto _ : State)
		{
			FString Out;
			const bool bOk = FJsonSerializer::Serialize(Tree, FCondensedFactory::Create(&Out));
			benchmark::DoNotOptimize(bOk);
			benchmark::DoNotOptimize(*Out);
		}
		SetBytes(State, Doc);
	}

	void WriteOursTextUtf8(benchmark::State& State, const FDocument* Doc)
	{
		const TSharedRef<FJsonObject> Tree = Doc->Tree.ToSharedRef();
		for (auto _ : State)
		{
			FString Out;
			FJsonSerializer::Serialize(Tree, FCondensedFactory::Create(&Out));
			std::string Utf8 = ToUtf8(Out);
			benchmark::DoNotOptimize(Utf8);
		}
		SetBytes(State, Doc);
	}

	void WriteNlohmann(benchmark::State& State, const FDocument* Doc)
	{
		for (auto _ : State)
		{
			std::string Out = Doc->ReferenceTree.dump();
			benchmark::DoNotOptimize(Out);
		}
		SetBytes(State, Doc);
	}

	void WriteRapid(benchmark::State& State, const FDocument* Doc)
	{
		for (auto _ : State)
		{
			rapidjson::StringBuffer Buffer;
			rapidjson::Writer<rapidjson::StringBuffer> Writer(Buffer);
			Doc->RapidTree.Accept(Writer);
			benchmark::DoNotOptimize(Buffer.GetString());
		}
		SetBytes(State, Doc);
	}

	// --- Checks before timing ------------------------------------------------------------------

	// Every contender reads and writes the same document: our bytes are the bytes of our text,
	// read back by each reference as the tree it holds, and our byte reader gives the tree our
	// text reader gives.
	bool CheckDocument(const FDocument& Doc)
	{
		bool bOk = true;
		auto Expect = [&bOk, &Doc](bool bCondition, const char* What)
		{
			if (!bCondition)
			{
				std::fprintf(stderr, "check failed for %s: %s\n", Doc.Name, What);
				bOk = false;
			}
		};
		const TArray<uint8> Written = WriteBytes(Doc.Tree.ToSharedRef());
		const std::string WrittenText(reinterpret_cast<const char*>(Written.GetData()), static_cast<size_t>(Written.Num()));
		Expect(WrittenText == Doc.Utf8, "our bytes are not the bytes of our text");
		Expect(nlohmann::ordered_json::parse(WrittenText) == Doc.ReferenceTree, "nlohmann reads our bytes as another tree");
		rapidjson::Document Rapid;
		Rapid.Parse<RapidParseFlags>(WrittenText.data(), WrittenText.size());
		Expect(!Rapid.HasParseError() && Rapid == Doc.RapidTree, "RapidJSON reads our bytes as another tree");
		Expect(nlohmann::ordered_json::parse(RapidWrite(Doc.RapidTree)) == Doc.ReferenceTree, "RapidJSON writes another tree");
		FRapidInsitu Insitu;
		RapidParseInsitu(Insitu, WrittenText);
		Expect(!Insitu.Tree.HasParseError() && Insitu.Tree == Doc.RapidTree, "RapidJSON's in-situ parse reads our bytes as another tree");
		const TSharedPtr<FJsonObject> FromBytes = ParseBytes(Doc.Bytes);
		Expect(FromBytes.IsValid(), "our byte reader fails");
		if (FromBytes.IsValid())
		{
			FString Again;
			FJsonSerializer::Serialize(FromBytes.ToSharedRef(), FCondensedFactory::Create(&Again));
			Expect(Again.Equals(Doc.Text, ESearchCase::CaseSensitive), "our byte reader gives another tree");
		}
		return bOk;
	}

	// --- Rounds and summary ----------------------------------------------------------------------

	struct FContender
	{
		const char* Name;
		void (*Run)(benchmark::State&, const FDocument*);
	};
	const std::vector<FContender> ParseContenders = {{"ours", ParseOurs}, {"nlohmann", ParseNlohmann}, {"rapidjson", ParseRapid},
		{"rapidjson-insitu", ParseRapidInsitu}, {"ours-text", ParseOursText}, {"ours-text+utf8", ParseOursTextUtf8}};
	const std::vector<FContender> WriteContenders = {
		{"ours", WriteOurs}, {"nlohmann", WriteNlohmann}, {"rapidjson", WriteRapid}, {"ours-text", WriteOursText}, {"ours-text+utf8", WriteOursTextUtf8}};

	// The median and the quartiles of a set of ratios.
	struct FSpread
	{
		double Median = 0.0;
		double Low = 0.0;
		double High = 0.0;
		bool Valid() const { return Median > 0.0; }
	};

	double Quantile(const std::vector<double>& Sorted, double Q)
	{
		const double At = Q * static_cast<double>(Sorted.size() - 1);
		const size_t Below = static_cast<size_t>(At);
		const size_t Above = std::min(Below + 1, Sorted.size() - 1);
		return Sorted[Below] + (Sorted[Above] - Sorted[Below]) * (At - static_cast<double>(Below));
	}

	// Keeps the adjusted real time of every run for the summary, by the benchmark's name without
	// its round and by round; remembers whether any run failed.
	class FSummaryReporter : public benchmark::ConsoleReporter
	{
	public:
		void ReportRuns(const std::vector<Run>& Runs) override
		{
			for (const Run& R : Runs)
			{
				if (R.error_occurred)
				{
					bFailed = true;
					continue;
				}
				if (R.run_type != Run::RT_Iteration) continue;
				std::string Name = R.benchmark_name();
				const size_t At = Name.find("/round:");
				if (At == std::string::npos) continue;
				const int Round = std::atoi(Name.c_str() + At + 7);
				Name.erase(At);
				Times[Name][Round] = R.GetAdjustedRealTime();
			}
			ConsoleReporter::ReportRuns(Runs);
		}

		// The median over the rounds of one benchmark's time.
		double Time(const std::string& Name) const
		{
			const auto It = Times.find(Name);
			if (It == Times.end() || It->second.empty()) return 0.0;
			std::vector<double> Sorted;
			for (const auto& Entry : It->second) Sorted.push_back(Entry.second);
			std::sort(Sorted.begin(), Sorted.end());
			return Quantile(Sorted, 0.5);
		}

		// Over the rounds that ran both: Numerator's time over Denominator's time, round by round.
		FSpread Ratio(const std::string& Numerator, const std::string& Denominator) const
		{
			const auto Top = Times.find(Numerator);
			const auto Bottom = Times.find(Denominator);
			if (Top == Times.end() || Bottom == Times.end()) return {};
			std::vector<double> Ratios;
			for (const auto& Entry : Top->second)
			{
				const auto Other = Bottom->second.find(Entry.first);
				if (Other != Bottom->second.end() && Other->second > 0.0) Ratios.push_back(Entry.second / Other->second);
			}
			if (Ratios.empty()) return {};
			std::sort(Ratios.begin(), Ratios.end());
			return { Quantile(Ratios, 0.5), Quantile(Ratios, 0.25), Quantile(Ratios, 0.75) };
		}

		bool bFailed = false;

	private:
		std::map<std::string, std::map<int, double>> Times;
	};

	// Takes "--rounds=N" and "--round_time=S" out of the arguments.
	void TakeOwnFlags(int& argc, char** argv, int32& Rounds, double& RoundTime)
	{
		int Kept = 1;
		for (int I = 1; I < argc; ++I)
		{
			if (std::strncmp(argv[I], "--rounds=", 9) == 0) Rounds = std::max(1, std::atoi(argv[I] + 9));
			else if (std::strncmp(argv[I], "--round_time=", 13) == 0) RoundTime = std::max(0.01, std::atof(argv[I] + 13));
			else argv[Kept++] = argv[I];
		}
		argc = Kept;
	}
}

// One cell of the summary: the median of the per-round ratios and the range of their middle half.
static std::string Cell(const FSpread& Spread)
{
	if (!Spread.Valid()) return "-";
	char Text[64];
	std::snprintf(Text, sizeof(Text), "%.2f [%.2f-%.2f]", Spread.Median, Spread.Low, Spread.High);
	return Text;
}

int main(int argc, char** argv)
{
	// Many short rounds: the median of the per-round ratios then moves by a few per cent from one
	// run to the next on a busy machine, where a few long rounds move it by fifteen.
	int32 Rounds = 101;
	double RoundTime = 0.03;
	TakeOwnFlags(argc, argv, Rounds, RoundTime);

	bool bChecked = true;
	for (const FDocument& Doc : Documents()) bChecked = CheckDocument(Doc) && bChecked;
	if (!bChecked) return 1;

	for (int32 Round = 0; Round < Rounds; ++Round)
	{
		for (const FDocument& Doc : Documents())
		{
			for (const char* Op : {"Parse", "Write"})
			{
				const std::vector<FContender>& Contenders = std::strcmp(Op, "Parse") == 0 ? ParseContenders : WriteContenders;
				const size_t Count = Contenders.size();
				for (size_t Turn = 0; Turn < Count; ++Turn)
				{
					const FContender& C = Contenders[(static_cast<size_t>(Round) + Turn) % Count];
					const std::string Name = std::string(Op) + "/" + Doc.Name + "/" + C.Name + "/round:" + std::to_string(Round + 1);
					benchmark::RegisterBenchmark(Name.c_str(), C.Run, &Doc)->MinTime(RoundTime);
				}
			}
		}
	}
	benchmark::Initialize(&argc, argv);
	if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
	FSummaryReporter Reporter;
	benchmark::RunSpecifiedBenchmarks(&Reporter);

	std::printf("\nThroughput of ours over each contender's: the median of %d rounds' ratios [the middle half of them], from UTF-8 bytes\n", Rounds);
	std::printf("to the tree (Parse) and back (Write). rapidjson-insitu copies the body into a fresh buffer and parses it in place.\n");
	std::printf("text = ours from and to an FString (no conversion, for information), text+utf8 = converting the whole text around it.\n");
	std::printf("%-14s %7s %-5s %9s | %-18s %-18s %-18s | %-18s %-18s\n", "document", "bytes", "op", "ours", "ours/nlohmann",
		"ours/rapidjson", "ours/rapid-insitu", "text/nlohmann", "text+utf8/nlohmann");
	for (const FDocument& Doc : Documents())
	{
		for (const char* Op : {"Parse", "Write"})
		{
			const std::string Base = std::string(Op) + "/" + Doc.Name + "/";
			const double Ours = Reporter.Time(Base + "ours");
			if (Ours <= 0.0) continue;
			std::printf("%-14s %7zu %-5s %7.1fus | %-18s %-18s %-18s | %-18s %-18s\n", Doc.Name, Doc.Utf8.size(), Op, Ours / 1000.0,
				Cell(Reporter.Ratio(Base + "nlohmann", Base + "ours")).c_str(), Cell(Reporter.Ratio(Base + "rapidjson", Base + "ours")).c_str(),
				Cell(Reporter.Ratio(Base + "rapidjson-insitu", Base + "ours")).c_str(),
				Cell(Reporter.Ratio(Base + "nlohmann", Base + "ours-text")).c_str(),
				Cell(Reporter.Ratio(Base + "nlohmann", Base + "ours-text+utf8")).c_str());
		}
	}
	// The same medians as ranges over the three documents.
	std::printf("\nOver the documents (medians of per-round ratios):\n");
	for (const char* Op : {"Parse", "Write"})
	{
		for (const char* Other : {"nlohmann", "rapidjson", "rapidjson-insitu"})
		{
			double Low = 0.0;
			double High = 0.0;
			for (const FDocument& Doc : Documents())
			{
				const std::string Base = std::string(Op) + "/" + Doc.Name + "/";
				const FSpread Spread = Reporter.Ratio(Base + Other, Base + "ours");
				if (!Spread.Valid()) continue;
				Low = Low == 0.0 ? Spread.Median : std::min(Low, Spread.Median);
				High = std::max(High, Spread.Median);
			}
			if (High > 0.0) std::printf("  %-5s ours/%-16s %.2f-%.2f\n", Op, Other, Low, High);
		}
	}
	benchmark::Shutdown();
	return Reporter.bFailed ? 1 : 0;
}
