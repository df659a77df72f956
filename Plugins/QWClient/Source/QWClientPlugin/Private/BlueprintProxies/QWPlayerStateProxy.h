#pragma once

#include "CoreMinimal.h"
#include "BlueprintProxies/QWBlueprintCallProxyBase.h"
#include "QuarrowWrapper.h"
#include "QWPlayerStateProxy.generated.h"

// The Blueprint face of the player state service: the user's state, deleting and resetting the
// user, logging out, the name, summary data, picture, contact e-mail, time-zone offset and
// language, attributes and user statuses. Every node starts one request through the node pattern
// of UQWBlueprintCallProxyBase, its pins passed on in order. ReadUserState reads the state of no
// particular entity subtype; UpdateName is a second name for UpdateUserName.
UCLASS(MinimalAPI)
class UQWPlayerStateProxy : public UQWBlueprintCallProxyBase
{
	GENERATED_BODY()

public:
	UFUNCTION(BlueprintCallable, Category = "Quarrow|Player State")
	static UQWPlayerStateProxy* ReadUserState(UQuarrowWrapper* quarrowWrapper);

	UFUNCTION(BlueprintCallable, Category = "Quarrow|Player State")
	static UQWPlayerStateProxy* DeleteUser(UQuarrowWrapper* quarrowWrapper);

	UFUNCTION(BlueprintCallable, Category = "Quarrow|Player State")
	static UQWPlayerStateProxy* ResetUserState(UQuarrowWrapper* quarrowWrapper);

	// Sends the logout request only; the wrapper's stored ids stay as they are.
	UFUNCTION(BlueprintCallable, Category = "Quarrow|Player State")
	static UQWPlayerStateProxy* Logout(UQuarrowWrapper* quarrowWrapper);

	UFUNCTION(BlueprintCallable, Category = "Quarrow|Player State")
	static UQWPlayerStateProxy* UpdateUserName(UQuarrowWrapper* quarrowWrapper, FString userName);

	UFUNCTION(BlueprintCallable, Category = "Quarrow|Player State")
	static UQWPlayerStateProxy* UpdateName(UQuarrowWrapper* quarrowWrapper, FString name);

	UFUNCTION(BlueprintCallable, Category = "Quarrow|Player State")
	static UQWPlayerStateProxy* UpdateSummaryFriendData(UQuarrowWrapper* quarrowWrapper, const FString& jsonSummaryData);

	UFUNCTION(BlueprintCallable, Category = "Quarrow|Player State")
	static UQWPlayerStateProxy* GetAttributes(UQuarrowWrapper* quarrowWrapper);

	UFUNCTION(BlueprintCallable, Category = "Quarrow|Player State")
	static UQWPlayerStateProxy* UpdateAttributes(UQuarrowWrapper* quarrowWrapper, FString jsonAttributes, bool wipeExisting);

	UFUNCTION(BlueprintCallable, Category = "Quarrow|Player State")
	static UQWPlayerStateProxy* RemoveAttributes(UQuarrowWrapper* quarrowWrapper, const TArray<FString>& attributeNames);

	UFUNCTION(BlueprintCallable, Category = "Quarrow|Player State")
	static UQWPlayerStateProxy* UpdateUserPictureUrl(UQuarrowWrapper* quarrowWrapper, const FString& pictureUrl);

	UFUNCTION(BlueprintCallable, Category = "Quarrow|Player State")
	static UQWPlayerStateProxy* UpdateContactEmail(UQuarrowWrapper* quarrowWrapper, const FString& contactEmail);

	UFUNCTION(BlueprintCallable, Category = "Quarrow|Player State")
	static UQWPlayerStateProxy* ClearUserStatus(UQuarrowWrapper* quarrowWrapper, const FString& statusName);

	UFUNCTION(BlueprintCallable, Category = "Quarrow|Player State")
	static UQWPlayerStateProxy* ExtendUserStatus(UQuarrowWrapper* quarrowWrapper, const FString& statusName, int32 additionalSecs,
		const FString& details);

	UFUNCTION(BlueprintCallable, Category = "Quarrow|Player State")
	static UQWPlayerStateProxy* GetUserStatus(UQuarrowWrapper* quarrowWrapper, const FString& statusName);

	UFUNCTION(BlueprintCallable, Category = "Quarrow|Player State")
	static UQWPlayerStateProxy* SetUserStatus(UQuarrowWrapper* quarrowWrapper, const FString& statusName, int32 durationSecs,
		const FString& details);

	UFUNCTION(BlueprintCallable, Category = "Quarrow|Player State")
	static UQWPlayerStateProxy* UpdateTimeZoneOffset(UQuarrowWrapper* quarrowWrapper, int32 timeZoneOffset);

	UFUNCTION(BlueprintCallable, Category = "Quarrow|Player State")
	static UQWPlayerStateProxy* UpdateLanguageCode(UQuarrowWrapper* quarrowWrapper, const FString& languageCode);
};
