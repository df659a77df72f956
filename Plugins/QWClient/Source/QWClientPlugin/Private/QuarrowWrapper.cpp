#include "QuarrowWrapper.h"

#include "Serialization/JsonSerializer.h"
#include "Serialization/JsonWriter.h"

FString UQuarrowWrapper::buildErrorJson(int32 statusCode, int32 reasonCode, const FString& statusMessage)
{
	TSharedRef<FJsonObject> error = MakeShared<FJsonObject>();
	error->SetNumberField(TEXT("status"), static_cast<double>(statusCode));
	error->SetNumberField(TEXT("reason_code"), static_cast<double>(reasonCode));
	error->SetStringField(TEXT("statusMessage"), statusMessage);
	error->SetStringField(TEXT("severity"), TEXT("ERROR"));
	return GetJsonString(error);
}

FString UQuarrowWrapper::GetJsonString(const TSharedRef<FJsonObject>& json)
{
	FString text;
	TSharedRef<TJsonWriter<TCHAR, TPrettyJsonPrintPolicy<TCHAR>>> writer = TJsonWriterFactory<TCHAR, TPrettyJsonPrintPolicy<TCHAR>>::Create(&text);
	FJsonSerializer::Serialize(json, writer);
	return text;
}
